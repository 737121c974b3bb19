/*
 * Turns three network messages about other players' machines into local effects. Each handler
 * reads the content by index and stops if Ok rejects it, so a malformed message has no effect.
 * Driving buttons and released objects go on as named EventBus events, while the mortar shot is
 * played directly on the mortar's Animator. The handlers have no fields, so nothing carries over
 * from one message to the next.
 */
#include "online/replication/processors/RemoteUseProcessors.h"

#include <string>

#include "blocks/mortar/Mortar.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/events/CarInputEventArgs.h"
#include "core/events/LiftedObjectsArgs.h"
#include "engine/platform/Debug.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/detail/Content.h"

namespace {

using M = OnlinePlayManager;
using session_detail::Content;

// Code 16: the sender's driving buttons.
class CarControllerUpdateEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        Content in(code, content);
        // The order on the wire is left, right, down, up. The four optionals may be dereferenced
        // only once Ok has passed.
        const auto left = in.Bool(0), right = in.Bool(1), down = in.Bool(2), up = in.Bool(3);
        if (!in.Ok(4)) return;
        CarInputEventArgs args;
        args.Left = *left;
        args.Right = *right;
        args.Down = *down;
        args.Up = *up;
        args.ActorNumber = sender;
        EventBus::DispatchEvent("CarControllerUpdateReceived", args);
    }
};

// Code 36: the sender let go of what it carried.
class ReleasedObjectEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        Content in(code, content);
        const auto guids = in.Texts(0);
        if (!in.Ok(1)) return;
        LiftedObjectsArgs args;
        for (const std::string& text : *guids) {
            // One unreadable GUID rejects the whole list, so a release is passed on completely or
            // not at all. An empty list still raises the event, with no GUIDs in it.
            const std::optional<Guid> g = Guid::Parse(text);
            if (!g) {
                session_detail::Drop(code, "bad GUID");
                return;
            }
            args.RootGuids.push_back(g->ToString());
        }
        args.Actor = sender;
        EventBus::DispatchDelayedEvent("RemotePlayerReleasedObject", 0.1f, args);
    }
};

// Code 69: the firing animation of another player's mortar.
class AnimatorShootEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int, const NetValue& content) override {
        Content in(code, content);
        const auto guid = in.Guid(0);
        if (!in.Ok(1)) return;
        MultiblocksManager* items = MultiblocksManager::Instance();
        // The search may end at the registry, the item, the mortar or its Animator; each gap means
        // that there is nothing to animate here, and the message is passed over without a log.
        MultiBlock* item = items ? items->GetMultiBlock(*guid) : nullptr;
        Mortar* mortar = item ? item->gameObject()->GetComponentInChildren<Mortar>(true) : nullptr;
        if (mortar && mortar->Animator) mortar->Animator->Play("Shoot");
    }
};

}  // namespace

void RegisterRemoteUseProcessors() {
    M::RegisterProcessor(M::CarControllerUpdateEvent, [] { return std::make_unique<CarControllerUpdateEventHandler>(); });
    M::RegisterProcessor(M::ReleasedObjectsEvent, [] { return std::make_unique<ReleasedObjectEventHandler>(); });
    M::RegisterProcessor(M::MortarShootEvent, [] { return std::make_unique<AnimatorShootEventHandler>(); });
}
