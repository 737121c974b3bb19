#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The standard CRC-32 (reflected polynomial EDB88320, preset all ones, result complemented), by table.
class Crc32 {
public:
    static const std::array<uint32_t, 256>& Table();
    // Continues `crc` (a previous result, 0 to start) over the bytes.
    static uint32_t Update(uint32_t crc, const void* data, size_t size);
    static uint32_t Of(const void* data, size_t size) { return Update(0, data, size); }
};
