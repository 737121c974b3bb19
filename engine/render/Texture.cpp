#include "engine/render/Texture.h"

#include "engine/render/detail/AssetId.h"

Texture::Texture(int width, int height) : width_(width), height_(height), id_(detail::NextAssetId()) {}

Texture::Texture(const Texture& other)
    : filterMode(other.filterMode), wrapMode(other.wrapMode), width_(other.width_), height_(other.height_),
      name_(other.name_), id_(detail::NextAssetId()) {}

Texture& Texture::operator=(const Texture& other) {
    // The identity stays; everything else is taken over and must be uploaded again.
    filterMode = other.filterMode;
    wrapMode = other.wrapMode;
    width_ = other.width_;
    height_ = other.height_;
    name_ = other.name_;
    ++version_;
    return *this;
}
