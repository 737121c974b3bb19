#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "desktop/gl/GlApi.h"

class Texture;
class Texture2D;

// GL textures of the engine's Texture2Ds, uploaded on first use and when version() moves on.
// RenderTextures are not uploaded here: the renderer owns their framebuffers.
class GpuTextureCache {
public:
    GpuTextureCache() = default;
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;
    ~GpuTextureCache();

    /// The GL name for `texture`; 0 for an empty pointer. Keep the shared_ptr alive while drawing.
    GLuint Get(const std::shared_ptr<const Texture2D>& texture);
    GLuint Get(const Texture2D& texture);
    /// A 1x1 white texture for materials without one.
    GLuint White();
    /// Frees textures that are gone, and those given by reference that went unused for a while.
    void Sweep();

private:
    struct Entry {
        std::weak_ptr<const Texture2D> owner;  // empty for textures given by reference
        bool weak = false;
        uint64_t lastUsed = 0;                 // frame of the last Get
        GLuint name = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
    };
    GLuint Upload(const Texture2D& texture, Entry& entry);

    std::unordered_map<int, Entry> entries_;
    GLuint white_ = 0;
    uint64_t frame_ = 0;
};
