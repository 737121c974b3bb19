#include "player/SeatController.h"

#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"

namespace {
Ref<SeatController>& InstanceRef() {
    static Ref<SeatController> instance;
    return instance;
}
}  // namespace

SeatController* SeatController::Instance() { return InstanceRef().get(); }
void SeatController::Awake() { InstanceRef() = this; }
void SeatController::OnDestroy() {
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

void SeatController::ToggleSeat(bool enter) {
    inSeat_ = enter;
    if (enter) return;
    if (auto* driver = dynamic_cast<DriverSeat*>(Seat.get())) driver->IsBusy = false;
    else if (auto* passenger = dynamic_cast<PassengerSeat*>(Seat.get())) passenger->IsBusy = false;
    Seat = nullptr;
}
