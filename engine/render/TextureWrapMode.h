#pragma once

// What texture coordinates outside 0..1 sample; GetPixel applies it to out-of-range texel indices too.
enum class TextureWrapMode { Repeat, Clamp, Mirror };
