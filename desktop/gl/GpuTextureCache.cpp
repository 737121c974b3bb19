/*
 * Uploads Texture2D pixels to GL and returns the texture name, keyed by instance id. Both Get
 * overloads end in Upload, which stamps the entry with the current frame and transfers pixels only
 * for a new entry or a changed version. Sweep advances that frame counter, so it has to run once
 * per frame for kUnusedFrames to mean frames. An up-to-date texture is returned without being
 * bound, so callers must bind the name themselves.
 */
#include "desktop/gl/GpuTextureCache.h"

#include "engine/render/Texture2D.h"

namespace {
// Textures handed over by reference have no owner to watch; they are dropped after this many
// frames without use and uploaded again if they come back.
constexpr uint64_t kUnusedFrames = 300;
}  // namespace

GpuTextureCache::~GpuTextureCache() {
    for (auto& [id, e] : entries_) glDeleteTextures(1, &e.name);
    if (white_ != 0) glDeleteTextures(1, &white_);
}

GLuint GpuTextureCache::Get(const std::shared_ptr<const Texture2D>& texture) {
    if (!texture) return 0;
    auto [it, inserted] = entries_.try_emplace(texture->GetInstanceID());
    // The first Get decides how the entry ends: by its owner's expiry here, by disuse when it came
    // by reference.
    if (inserted) {
        it->second.owner = texture;
        it->second.weak = true;
    }
    return Upload(*texture, it->second);
}

GLuint GpuTextureCache::Get(const Texture2D& texture) {
    auto [it, inserted] = entries_.try_emplace(texture.GetInstanceID());
    return Upload(texture, it->second);
}

GLuint GpuTextureCache::Upload(const Texture2D& texture, Entry& e) {
    e.lastUsed = frame_;
    // A new entry has name 0 and so uploads whatever its version.
    if (e.name != 0 && e.version == texture.version()) return e.name;
    if (e.name == 0) glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    // This is context-wide state; 1 tells GL that rows have no padding between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Texture2D rows run bottom-up, which is GL's order: no flip.
    const auto pixels = texture.rawPixels();
    // The same size reuses the existing storage. A new entry is 0 by 0, so it takes the allocating
    // branch.
    if (e.width == texture.width() && e.height == texture.height()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
    }
    e.width = texture.width();
    e.height = texture.height();
    const bool point = texture.filterMode == FilterMode::Point;
    // Point filtering never reads mip levels, so none are built.
    const bool mips = texture.mipChain() && !point;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    // A mipmap filter without a full chain would leave the texture incomplete, so it is set only
    // when mips exist.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    GLint wrap = GL_REPEAT;
    if (texture.wrapMode == TextureWrapMode::Clamp) wrap = GL_CLAMP_TO_EDGE;
    else if (texture.wrapMode == TextureWrapMode::Mirror) wrap = GL_MIRRORED_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.version = texture.version();
    return e.name;
}

// Made on the first call and kept until the destructor; Sweep doesn't touch it.
GLuint GpuTextureCache::White() {
    if (white_ == 0) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

void GpuTextureCache::Sweep() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Entry& e = it->second;
        // A by-reference texture last used in frame 100 survives frame 400 and goes in 401.
        const bool gone = e.weak ? e.owner.expired() : frame_ - e.lastUsed > kUnusedFrames;
        if (gone) {
            glDeleteTextures(1, &e.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}
