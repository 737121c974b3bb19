#include "core/components/PassengerSeat.h"

#include <algorithm>

#include "core/EventBus.h"
#include "core/Root.h"
#include "core/components/SeatHooks.h"

void PassengerSeat::OnEnable() {
    leaveSubscription_ = EventBus::AddListener(
        "LeavePassSeat", [this](const EventArgs&) { CamerasManager = nullptr; }, this);
}

void PassengerSeat::OnDisable() { leaveSubscription_.Reset(); }

void PassengerSeat::OnDestroy() {
    // The Root above, not the item's field: the item may go first when both are destroyed.
    if (Root* root = GetComponentInParent<Root>(true))
        std::erase_if(root->PassengerSeats, [this](const Ref<PassengerSeat>& s) { return s.get() == this || !s; });
    if (SeatHooks::SatSeatDestroyed) SeatHooks::SatSeatDestroyed(*this);
}
