#include "core/components/DriverSeat.h"

#include <algorithm>

#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/TutorialHooks.h"
#include "core/bearings/Bearing.h"
#include "core/components/SeatHooks.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"

void DriverSeat::Steer() {
    // A bearing deleted while the seat lives is skipped.
    for (const Ref<Bearing>& entry : Bearings) {
        Bearing* bearing = entry.get();
        if (!bearing) continue;
        if (Block* block = bearing->ParentBlock.get()) block->SetBearingRotation(bearing->Side, WheelRotation);
    }
}

void DriverSeat::Start() {
    if (TutorialHooks::Runs() && TutorialHooks::AddDriverSeat) TutorialHooks::AddDriverSeat(*this);
}

void DriverSeat::OnDestroy() {
    Debug::Log("OnDestroy driverSeat");
    MultiBlock* item = GetComponentInParent<MultiBlock>(true);
    // The Root above, not the item's field: the item may go first when both are destroyed.
    if (Root* root = GetComponentInParent<Root>(true))
        std::erase_if(root->DriverSeats, [this](const Ref<DriverSeat>& s) { return s.get() == this || !s; });
    // The local player's driving ends with the seat (the hook knows whether it drives this one).
    if (SeatHooks::DrivenSeatDestroyed && SeatHooks::DrivenSeatDestroyed(*this)) return;
    if (!IsBusy || !OnlineHooks::Online() || !item || !SeatHooks::IsAnybodyInSeat) return;
    const std::optional<int32_t> actor = SeatHooks::IsAnybodyInSeat(item->GUID.ToString());
    const std::optional<int32_t> local = OnlineHooks::LocalActorNumber ? OnlineHooks::LocalActorNumber() : std::nullopt;
    if (actor && actor != local && OnlineHooks::DetachCharacterModelFromDriverSeat)
        OnlineHooks::DetachCharacterModelFromDriverSeat(*this);
}
