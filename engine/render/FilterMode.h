#pragma once

// How a texture is sampled between texels (used by the desktop renderer only).
enum class FilterMode { Point, Bilinear, Trilinear };
