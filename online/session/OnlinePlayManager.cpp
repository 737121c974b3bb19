#include "online/session/OnlinePlayManager.h"

#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"

#include "engine/scene/Ref.h"

namespace {
Ref<OnlinePlayManager>& InstanceRef() {
    static Ref<OnlinePlayManager> instance;
    return instance;
}
}  // namespace

OnlinePlayManager* OnlinePlayManager::Instance() { return InstanceRef().get(); }
void OnlinePlayManager::Awake() { InstanceRef() = this; }
void OnlinePlayManager::OnDestroy() {
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

void OnlinePlayManager::DetachCharacterModelFromDriverSeat(DriverSeat& seat) { seat.IsBusy = false; }

void OnlinePlayManager::DetachCharacterModelFromPassengerSeat(PassengerSeat& seat) { seat.IsBusy = false; }
