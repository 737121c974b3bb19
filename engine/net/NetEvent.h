#pragma once
#include <cstdint>

#include "engine/net/NetValue.h"

// A received event. Sender is stamped by the server, never by the raising client.
struct NetEvent {
    std::uint8_t Code = 0;
    int Sender = 0;
    NetValue CustomData;
};
