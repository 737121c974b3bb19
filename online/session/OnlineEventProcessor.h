#pragma once

#include <cstdint>

#include "engine/net/NetValue.h"

// The receiver of one event code. The sender is the server-stamped actor number.
class OnlineEventProcessor {
public:
    virtual ~OnlineEventProcessor() = default;
    virtual void OnEvent(uint8_t code, int sender, const NetValue& content) = 0;
};

// Codes nobody handles (53, 73 and above, and those not registered yet).
class IgnoredEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t, int, const NetValue&) override {}
};
