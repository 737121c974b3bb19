/*
 * Computes CRC-32 one byte at a time from a table built on first use.
 */
#include "core/util/Crc32.h"

const std::array<uint32_t, 256>& Crc32::Table() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

uint32_t Crc32::Update(uint32_t crc, const void* data, size_t size) {
    const auto& t = Table();
    const auto* p = static_cast<const uint8_t*>(data);
    // Undoes the complement of the previous result, so Update(Update(0, a), b) equals one pass
    // over a followed by b; size 0 returns crc unchanged.
    uint32_t c = crc ^ 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = t[(c ^ p[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}
