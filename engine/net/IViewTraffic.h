#pragma once
#include <cstdint>

#include "engine/net/NetValue.h"

// Receives the client library's own traffic (network views, instantiation): NetworkViews.
class IViewTraffic {
public:
    virtual ~IViewTraffic() = default;
    virtual void OnViewEvent(std::uint8_t code, int sender, const NetValue& content) = 0;
    virtual void OnActorLeft(int actor) = 0;
    // The local player left its room or the connection ended.
    virtual void OnLocalLeft() = 0;
};
