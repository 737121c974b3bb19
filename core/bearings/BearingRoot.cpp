/*
 * Builds an object with a body and a Root and announces it in two events. The Root has its body
 * and GUID before the first, and the group and its owner are looked up before the second, so each
 * event carries finished values.
 */
#include "core/bearings/BearingRoot.h"

#include <optional>

#include "core/EventBus.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "core/events/RootEventArgs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

BearingRoot BearingRoot::Create(const ::Root& baseRoot, const SerializableGuid& guid, bool fromNetwork,
                                int32_t onlineId) {
    BearingRoot made;
    made.Object = GameObject::Create("object");
    made.Body = made.Object->AddComponent<Rigidbody>();
    made.Root = made.Object->AddComponent<::Root>();
    made.Root->Rigidbody = made.Body;
    made.Root->GUID = guid;
    RootEventArgs registerRoot;
    registerRoot.Root = made.Root;
    EventBus::DispatchEvent("RegisterRoot", registerRoot);

    // Stays -1 when the base is offline, no group lookup is installed or the group is not found.
    int32_t owner = -1;
    if (const OnlinePlayRoot* online = baseRoot.OnlinePlayRoot.get()) {
        made.GroupId = online->GroupId;
        if (OnlineHooks::GetGroup)
            if (const std::optional<OnlineHooks::Group> group = OnlineHooks::GetGroup(made.GroupId))
                owner = group->OwnerActor;
    }
    NewRootCreatedEventArgs created;
    created.RootObject = made.Object;
    created.OnlineId = onlineId;
    created.FromNetwork = fromNetwork;
    created.OwnerActor = owner;
    created.GroupId = made.GroupId;
    // Sent before the caller hangs the Root, so it has no bearing joint yet.
    EventBus::DispatchEvent("OnNewRootCreated", created);
    return made;
}
