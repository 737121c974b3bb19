#pragma once
#include <cstdint>

enum class ViewSynchronization : std::uint8_t {
    Off = 0,
    ReliableDeltaCompressed = 1,  // reliable; only values that changed since the last send
    Unreliable = 2,               // every send cycle
    UnreliableOnChange = 3,       // unreliable, only when something changed
};
