#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/gl/GlApi.h"
#include "desktop/gl/GpuMeshCache.h"
#include "desktop/gl/GpuTextureCache.h"
#include "desktop/gl/ShaderProgram.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Ref.h"

class Camera;
class Material;
class Mesh;
class RenderTexture;
class SkinnedMeshRenderer;
class Texture;
struct ImFont;

// The forward renderer of the engine's render data on OpenGL 3.3 core. Per camera: clear by its
// flags (the sky is the background colour), then every live mesh renderer on a layer the camera
// sees and inside its view, one draw per sub-mesh with that slot's material; opaque queues sorted
// by material, transparent ones (queue >= 3000) blended back to front; then line renderers, text
// meshes and particles. Lit by the brightest directional light, the point and spot lights nearest
// the eye (up to 16) and ambient.
// Winding: the engine's front faces run clockwise on screen (its world is left-handed and only
// the projection flips Z), so GL_CW is the front face.
class GlRenderer final : public RenderBackend {
public:
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int culled = 0;
    };

    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer() override;

    [[nodiscard]] bool Init(std::string& error);
    // Glyphs for TextMesh come from this ImGui font and its atlas texture.
    void SetFont(ImFont* font, GLuint atlasTexture);

    // RenderBackend: into the camera's target texture (read back into its colour buffer), or into
    // the default framebuffer of screenWidth x screenHeight.
    void Render(Camera& camera) override;
    // Every live camera: those with target textures first (their pictures feed materials), then
    // the screen cameras by depth. The screen is cleared to black first.
    void RenderAllCameras();
    // Draws `camera` into the bound framebuffer at the given viewport (screen captures).
    void RenderInto(Camera& camera, GLuint framebuffer, int width, int height);
    // Draw-call figures of the last RenderAllCameras / Render.
    const Stats& stats() const { return stats_; }
    void SetScreenSize(int width, int height);

    GpuTextureCache& textures() { return textures_; }
    // GL texture of any engine texture (a Texture2D upload, or a RenderTexture's colour buffer).
    GLuint TextureName(const std::shared_ptr<Texture>& texture);

    // Ambient light added to every lit surface.
    Color ambient{0.42f, 0.44f, 0.48f, 1.0f};

private:
    // Point and spot light uniforms of the lit shader (the program must be in use).
    void SetLocalLights(const Vector3& eye);
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        std::weak_ptr<RenderTexture> owner;
    };
    struct Baked {
        Ref<SkinnedMeshRenderer> renderer;
        std::shared_ptr<Mesh> mesh;
    };
    struct DynamicBuffer {
        GLuint vao = 0, vbo = 0;
        size_t capacity = 0;
    };

    Target* TargetFor(const std::shared_ptr<RenderTexture>& texture);
    void DrawCamera(Camera& camera, int viewportX, int viewportY, int viewportW, int viewportH);
    void ApplyMaterial(const Material& material);
    void DrawDynamic(const std::vector<float>& vertices, GLenum mode);
    void DrawLines(const Camera& camera, const Matrix4x4& viewProjection);
    void DrawTextMeshes(const Camera& camera, const Matrix4x4& viewProjection);
    void DrawParticles(const Camera& camera, const Matrix4x4& viewProjection);
    void SetModel(const Matrix4x4& model);
    void Sweep();

    ShaderProgram lit_;
    GpuMeshCache meshes_;
    GpuTextureCache textures_;
    std::unordered_map<int, Target> targets_;
    std::unordered_map<int, Baked> baked_;
    DynamicBuffer dynamic_;
    ImFont* font_ = nullptr;
    GLuint fontTexture_ = 0;
    int screenWidth_ = 1, screenHeight_ = 1;
    Stats stats_;
    int framesSinceSweep_ = 0;
};
