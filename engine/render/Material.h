#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

// Named shader inputs for the desktop renderer: colours, floats (ints are stored as floats),
// vectors, textures with per-texture offset and scale, keywords, and a render queue.
// Shared through std::shared_ptr<Material>: a renderer's sharedMaterial is used by every renderer
// that holds it; Renderer::material() makes a per-renderer copy first (see Renderer).
//
// Reading a property that was never set gives zero (colour (0,0,0,0), float 0, no texture,
// offset (0,0), scale (1,1)), except "_Color", which every new material holds as white.
class Material {
public:
    static constexpr int kGeometryQueue = 2000;     // opaque, the default
    static constexpr int kAlphaTestQueue = 2450;
    static constexpr int kTransparentQueue = 3000;  // at or above: drawn back to front after opaque

    explicit Material(std::string shader = "Standard");
    Material(const Material& other);  // same properties, own identity
    Material& operator=(const Material& other);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return id_; }
    // Grows on every change (the desktop renderer may cache uniforms by it).
    uint64_t version() const { return version_; }

    const std::string& shader() const { return shader_; }
    void SetShader(std::string shaderName);

    bool HasProperty(std::string_view name) const;

    void SetColor(std::string_view name, const Color& c);
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int v) { SetFloat(name, float(v)); }
    int GetInt(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& v);
    Vector4 GetVector(std::string_view name) const;
    // A null texture clears the slot (HasProperty stays true, like a shader slot left empty).
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);
    Vector2 GetTextureScale(std::string_view name) const;

    // Shortcuts for "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& o) { SetTextureOffset("_MainTex", o); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& s) { SetTextureScale("_MainTex", s); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // Sorted, without duplicates.
    std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }
    void SetShaderKeywords(const std::vector<std::string>& keywords);

    // kGeometryQueue unless set; SetRenderQueue(-1) goes back to the default.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : kGeometryQueue; }
    void SetRenderQueue(int queue);
    bool isTransparent() const { return renderQueue() >= kTransparentQueue; }

    // Takes over every property, keyword and the queue of `other`; shader, name and identity stay.
    void CopyPropertiesFromMaterial(const Material& other);

    // Read-only views for the desktop renderer.
    using ColorMap = std::map<std::string, Color, std::less<>>;
    using FloatMap = std::map<std::string, float, std::less<>>;
    using VectorMap = std::map<std::string, Vector4, std::less<>>;
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset = Vector2::zero;
        Vector2 scale = Vector2::one;
    };
    using TextureMap = std::map<std::string, TextureSlot, std::less<>>;
    const ColorMap& colors() const { return colors_; }
    const FloatMap& floats() const { return floats_; }
    const VectorMap& vectors() const { return vectors_; }
    const TextureMap& textures() const { return textures_; }

private:
    TextureSlot& Slot(std::string_view name);
    void Touch() { ++version_; }

    std::string name_;
    std::string shader_;
    int id_;
    uint64_t version_ = 1;
    int renderQueue_ = -1;
    ColorMap colors_;
    FloatMap floats_;
    VectorMap vectors_;
    TextureMap textures_;
    std::set<std::string, std::less<>> keywords_;
};
