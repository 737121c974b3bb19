#pragma once

// What a camera renders besides colour for its materials to read.
enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2 };
