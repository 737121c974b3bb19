#pragma once
#include <cstdint>
#include <string>

#include "engine/render/FilterMode.h"
#include "engine/render/TextureWrapMode.h"

// Base of every picture a material can hold (Texture2D, RenderTexture). Shared through
// std::shared_ptr. Sizes are in pixels. A texture's identity (GetInstanceID) is what material
// snapshots record, never its content; a copy gets a new id.
class Texture {
public:
    virtual ~Texture() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return id_; }
    // Grows whenever the pixels or size change in a way the desktop renderer must upload again.
    uint64_t version() const { return version_; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

protected:
    Texture(int width, int height);
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    void SetSize(int width, int height) { width_ = width; height_ = height; }
    void BumpVersion() { ++version_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    int id_;
    uint64_t version_ = 1;
};
