#pragma once

#include "core/Subscription.h"

namespace detail {

// The ticker listeners of a gate or timer. A copy (an item instantiated from its template) starts
// without them: it subscribes in its own Start, so copying never shares or moves a listener.
struct TickSubscriptions {
    Subscription Tick;
    Subscription FirstTick;

    TickSubscriptions() = default;
    TickSubscriptions(const TickSubscriptions&) {}
    TickSubscriptions& operator=(const TickSubscriptions&) { return *this; }

    void Reset() {
        Tick.Reset();
        FirstTick.Reset();
    }
};

}  // namespace detail
