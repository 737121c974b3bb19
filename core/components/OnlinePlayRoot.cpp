#include "core/components/OnlinePlayRoot.h"

#include "core/OnlineHooks.h"

bool OnlinePlayRoot::IsMine() const {
    if (!OnlineHooks::GetGroup || !OnlineHooks::Online()) return false;
    const std::optional<OnlineHooks::Group> group = OnlineHooks::GetGroup(GroupId);
    return group && group->OwnerActor == *OnlineHooks::LocalActorNumber();
}

void OnlinePlayRoot::SetMine() {
    if (OnlineHooks::SetOwner && OnlineHooks::Online()) OnlineHooks::SetOwner(GroupId, *OnlineHooks::LocalActorNumber());
}
