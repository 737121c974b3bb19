#pragma once

#include <cstdint>
#include <vector>

struct TimerSave {
    bool IsOn = false;
    std::vector<bool> Buffer;  // a copy of the delay line, oldest first
    int32_t BufferSize = 0;
};
