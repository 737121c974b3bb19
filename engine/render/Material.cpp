/*
 * Keeps a material's shader name, property maps, keywords and queue, and counts changes to them in
 * a version number. Property setters look the name up by string_view, build a std::string only for
 * a new entry, and then call Touch; getters fall back to a default and never insert. Texture,
 * offset and scale share one slot per name, reached for writing through Slot.
 */
#include "engine/render/Material.h"

#include "engine/render/detail/AssetId.h"

Material::Material(std::string shader) : shader_(std::move(shader)), id_(detail::NextAssetId()) {
    colors_.emplace("_Color", Color::white);
}

// The version is not copied and starts again at 1, so a cache keyed on it needs the instance id as
// well. Textures are shared with the source, not duplicated.
Material::Material(const Material& other)
    : name_(other.name_), shader_(other.shader_), id_(detail::NextAssetId()), renderQueue_(other.renderQueue_),
      colors_(other.colors_), floats_(other.floats_), vectors_(other.vectors_), textures_(other.textures_),
      keywords_(other.keywords_) {}

Material& Material::operator=(const Material& other) {
    if (this == &other) return *this;
    name_ = other.name_;
    shader_ = other.shader_;
    // Also raises the version, which covers the shader assigned above; the id stays.
    CopyPropertiesFromMaterial(other);
    return *this;
}

void Material::SetShader(std::string shaderName) {
    shader_ = std::move(shaderName);
    Touch();
}

bool Material::HasProperty(std::string_view name) const {
    return colors_.contains(name) || floats_.contains(name) || vectors_.contains(name) || textures_.contains(name);
}

void Material::SetColor(std::string_view name, const Color& c) {
    auto it = colors_.find(name);
    if (it == colors_.end()) colors_.emplace(std::string(name), c);
    else it->second = c;
    Touch();
}

Color Material::GetColor(std::string_view name) const {
    auto it = colors_.find(name);
    if (it != colors_.end()) return it->second;
    return Color(0, 0, 0, 0);
}

void Material::SetFloat(std::string_view name, float v) {
    auto it = floats_.find(name);
    if (it == floats_.end()) floats_.emplace(std::string(name), v);
    else it->second = v;
    Touch();
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}

// Truncates toward zero (2.9 gives 2). Integers beyond 2^24 may come back changed, because they
// are stored as float.
int Material::GetInt(std::string_view name) const { return int(GetFloat(name)); }

void Material::SetVector(std::string_view name, const Vector4& v) {
    auto it = vectors_.find(name);
    if (it == vectors_.end()) vectors_.emplace(std::string(name), v);
    else it->second = v;
    Touch();
}

Vector4 Material::GetVector(std::string_view name) const {
    auto it = vectors_.find(name);
    if (it != vectors_.end()) return it->second;
    return Vector4::zero;
}

// Finds or creates the slot. Setting only an offset or scale therefore makes HasProperty true
// while the texture stays null. The reference survives later inserts, as std::map does not move
// its nodes.
Material::TextureSlot& Material::Slot(std::string_view name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
    return it->second;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    Slot(name).texture = std::move(texture);
    Touch();
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it != textures_.end() ? it->second.texture : nullptr;
}

void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    Slot(name).offset = offset;
    Touch();
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    auto it = textures_.find(name);
    return it != textures_.end() ? it->second.offset : Vector2::zero;
}

void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
    Slot(name).scale = scale;
    Touch();
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    auto it = textures_.find(name);
    return it != textures_.end() ? it->second.scale : Vector2::one;
}

void Material::EnableKeyword(std::string_view keyword) {
    // emplace tells whether the keyword was new; enabling it again leaves the version alone.
    if (keywords_.emplace(keyword).second) Touch();
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    if (it == keywords_.end()) return;
    keywords_.erase(it);
    Touch();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(keyword); }

void Material::SetShaderKeywords(const std::vector<std::string>& keywords) {
    // Replaces the whole set, and raises the version even when the keywords are the same.
    keywords_ = {keywords.begin(), keywords.end()};
    Touch();
}

void Material::SetRenderQueue(int queue) {
    // Every negative value is stored as -1, so after SetRenderQueue(-5) renderQueue() reports
    // 2000.
    renderQueue_ = queue < 0 ? -1 : queue;
    Touch();
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    // Copying from itself changes nothing, so the version stays too.
    if (this == &other) return;
    renderQueue_ = other.renderQueue_;
    colors_ = other.colors_;
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    keywords_ = other.keywords_;
    Touch();
}
