#pragma once

#include <cstdint>
#include <string>

// Short text for download and like counts on catalogue cards: 1500 → "2K", 1234567 → "1M".
class CountFormatter {
public:
    // Counts below 0 show as "0".
    static std::string Format(std::int32_t count);
};
