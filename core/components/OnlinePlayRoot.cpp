/*
 * Answers and changes ownership through the hooks of the online layer, and reports the record's
 * end on the event bus.
 */
#include "core/components/OnlinePlayRoot.h"

#include "core/EventBus.h"
#include "core/OnlineHooks.h"
#include "core/events/OnlinePlayRootIdEventArgs.h"
#include "engine/math/Random.h"
#include "engine/platform/Debug.h"

bool OnlinePlayRoot::IsMine() const {
    // Offline, or with no group lookup installed, nothing counts as owned.
    if (!OnlineHooks::GetGroup || !OnlineHooks::Online()) return false;
    const std::optional<OnlineHooks::Group> group = OnlineHooks::GetGroup(GroupId);
    if (!group) {
        // Asked every frame by some devices: a sample is enough to see it.
        if (Random::Value() < 0.01f) Debug::Log("IsMine - No Group Found!");
        return false;
    }
    return group->OwnerActor == *OnlineHooks::LocalActorNumber();
}

void OnlinePlayRoot::SetMine() {
    if (OnlineHooks::SetOwner && OnlineHooks::Online()) OnlineHooks::SetOwner(GroupId, *OnlineHooks::LocalActorNumber());
}

// Runs on every enabling, not just the first; without an installed hook it does nothing.
void OnlinePlayRoot::OnEnable() {
    if (SetUp) SetUp(*this);
}

void OnlinePlayRoot::OnDestroy() {
    if (!EventBus::Existing()) return;
    OnlinePlayRootIdEventArgs args;
    args.Id = Id;
    // The record is being destroyed, so listeners may use this pointer only during the dispatch.
    args.Root = this;
    EventBus::DispatchEvent("UnregisterOnlinePlayRoot", args);
}
