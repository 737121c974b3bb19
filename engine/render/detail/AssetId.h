#pragma once

namespace detail {
// Process-unique, never-reused id for meshes, materials and textures (their identity for hashing:
// two assets with equal content still differ). Thread-safe; starts at 1.
int NextAssetId();
}  // namespace detail
