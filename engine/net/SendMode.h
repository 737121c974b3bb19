#pragma once
#include <cstdint>

// Reliable events share one ordered stream with the room notices; unreliable ones may be lost or
// arrive out of order.
enum class SendMode : std::uint8_t { Reliable = 0, Unreliable = 1 };
