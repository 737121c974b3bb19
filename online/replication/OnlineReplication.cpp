/*
 * Connects the roots and players of this layer to the session by registering factories and filling
 * function hooks. Hooks that need a manager look it up when they are called, so Register can run
 * before one exists, and without one they answer with null, zero, an empty result or do nothing.
 * The two processors defined here turn received events into bus events and take the acting player
 * from the sender, not from the content.
 */
#include "online/replication/OnlineReplication.h"

#include "core/EventBus.h"
#include "engine/platform/Debug.h"
#include "core/components/OnlinePlayRoot.h"
#include "engine/net/CustomTypes.h"
#include "engine/scene/GameObject.h"
#include "mods/RootsManager.h"
#include "online/replication/OnlinePlayMotionSync.h"
#include "online/replication/OnlinePlayPlayersManager.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/replication/ReplicationStates.h"
#include "online/replication/processors/GroupProcessors.h"
#include "online/replication/processors/RepairProcessors.h"
#include "online/replication/processors/BuildProcessors.h"
#include "online/replication/processors/DeviceStateProcessors.h"
#include "online/replication/processors/EventPreconditions.h"
#include "online/session/OnlineCustomTypes.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/SessionHooks.h"
#include "engine/net/CustomTypes.h"
#include "mods/RootsManager.h"

namespace {

// Code 1: a player's save is loaded.
class SaveLoadedProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t, int sender, const NetValue&) override {
        SaveLoadedEventArgs args;
        // The content is ignored: the sender's number is all the event has to tell.
        args.Actor = sender;
        EventBus::DispatchEvent("OnlinePlaySaveLoadedReceived", args);
    }
};

// Code 9: the sender takes over a group.
class TakeOwnershipProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        // Get gives null when the content is not a 32-bit integer. Such an event is logged and
        // dropped, so no owner change is announced for it.
        const int32_t* group = content.Get<int32_t>();
        if (!group) {
            Debug::LogWarning("event " + std::to_string(code) + " dropped: bad group id");
            return;
        }
        TwoIntEventArgs args;
        args.GroupId = *group;
        // The new owner is the sender itself; the content names only the group and cannot hand it
        // to a third player.
        args.Actor = sender;
        EventBus::DispatchEvent("OnlinePlayChangeOwner", args);
    }
};

// May be null: the set-up routine adds the component only after its delay, and only to a Root with
// a body. Both motion hooks check for that.
OnlinePlayMotionSync* SyncOf(OnlinePlayRoot& root) { return root.gameObject()->GetComponent<OnlinePlayMotionSync>(); }

}  // namespace

void OnlineReplication::Register() {
    OnlineCustomTypes::RegisterOnce();
    // What is registered is a factory, so each call makes a new state object and nothing is
    // carried over from an earlier visit.
    OnlinePlayManager::RegisterState(OnlinePlayState::NotConnected, [] { return std::make_unique<IdleOnlineState>(); });
    OnlinePlayManager::RegisterState(OnlinePlayState::ConnectingToLobby,
                                     [] { return std::make_unique<ConnectingState>(); });
    OnlinePlayManager::RegisterState(OnlinePlayState::JoinedRoom, [] { return std::make_unique<JoinedRoomState>(); });
    OnlinePlayManager::RegisterState(OnlinePlayState::OpeningMap, [] { return std::make_unique<OpeningMapState>(); });
    OnlinePlayManager::RegisterProcessor(OnlinePlayManager::SaveLoadedEvent,
                                         [] { return std::make_unique<SaveLoadedProcessor>(); });
    OnlinePlayManager::RegisterProcessor(OnlinePlayManager::TakeOwnershipEvent,
                                         [] { return std::make_unique<TakeOwnershipProcessor>(); });
    RepairProcessors::Register();
    GroupProcessors::Register();
    // StartSetUp is static and needs only the Root, so this hook works without a roots manager.
    OnlinePlayRoot::SetUp = [](OnlinePlayRoot& root) { OnlinePlayRootsManager::StartSetUp(root); };
    SessionHooks::RootSummaries = []() -> NetValue {
        // A summary that cannot be made into a custom record is left out of the list, and without
        // a registry the list is empty.
        NetArray out;
        if (const RootsManager* registry = RootsManager::Instance())
            for (const RootSummary& s : registry->GetRootsSummaries())
                if (std::optional<NetCustom> record = CustomTypes::Make(s)) out.emplace_back(*record);
        return NetValue(std::move(out));
    };
    SessionHooks::FindWrongRoots = [](const NetArray& summaries) -> std::vector<int32_t> {
        RootsManager* registry = RootsManager::Instance();
        if (!registry) return {};
        // All entries are read into this list before the registry is asked, so a bad entry at the
        // end still stops the check before it has touched a Root.
        std::vector<RootSummary> master;
        for (const NetValue& v : summaries) {
            std::optional<RootSummary> s = CustomTypes::Read<RootSummary>(v);
            if (!s) {
                // One unreadable entry would make every Root look missing or extra.
                Debug::LogWarning("check ignored: a root summary does not read");
                return {};
            }
            master.push_back(std::move(*s));
        }
        // An empty summaries array also gets here and is compared as a master without Roots,
        // whereas a missing registry or an unreadable entry has already returned.
        return registry->FindWrongRootsAndDeleteExtraRoots(master);
    };
    BuildProcessors::Register();
    DeviceStateProcessors::Register();
    EventPreconditions::Register();
    SessionHooks::FindRoot = [](int32_t id) -> OnlinePlayRoot* {
        const OnlinePlayRootsManager* roots = OnlinePlayRootsManager::Instance();
        return roots ? roots->GetRoot(id) : nullptr;
    };
    // This copies the hook assigned just above and must stay after it; in the other order it would
    // copy whatever FindRoot held before.
    RootsManager::FindOnlineRoot = SessionHooks::FindRoot;
    // The counter moves after the value is taken: at 1 it hands out 1 and stands at 2. After
    // SetNextRootId(10) the next id handed out is 10.
    SessionHooks::TakeRootId = [] { return OnlinePlayRootsManager::RootID++; };
    SessionHooks::SetNextRootId = [](int32_t next) { OnlinePlayRootsManager::RootID = next; };
    SessionHooks::PlayersHash = []() -> int32_t {
        OnlinePlayPlayersManager* players = OnlinePlayPlayersManager::Instance.get();
        // The call may recompute: GetHash refreshes a stale cache, which is why the pointer is not
        // const here as it is in the read-only hooks.
        return players ? players->GetHash() : 0;
    };
    SessionHooks::PlayersModificationTime = []() -> float {
        const OnlinePlayPlayersManager* players = OnlinePlayPlayersManager::Instance.get();
        return players ? players->ModificationTime : 0.0f;
    };
    SessionHooks::RemotePlayer = [](int32_t actor) -> GameObject* {
        const OnlinePlayPlayersManager* players = OnlinePlayPlayersManager::Instance.get();
        return players ? players->GetRemotePlayer(actor) : nullptr;
    };
    SessionHooks::PlayerSeat = [](int32_t actor) -> std::optional<std::string> {
        const OnlinePlayPlayersManager* players = OnlinePlayPlayersManager::Instance.get();
        // No value means either that the actor stands or that there is no players manager; the
        // caller cannot tell the two apart.
        return players ? players->IsPlayerInSeat(actor) : std::nullopt;
    };
    SessionHooks::ReleaseRemotePlayer = [](int32_t actor) {
        OnlinePlayPlayersManager* players = OnlinePlayPlayersManager::Instance.get();
        // An empty GUID removes only the seat entry. The character stays filed under its actor,
        // and the players hash goes stale.
        if (players) players->SetPlayerSeat(actor, "");
    };
    SessionHooks::ClearMotionBuffer = [](OnlinePlayRoot& root) {
        if (const OnlinePlayMotionSync* sync = SyncOf(root)) sync->ClearBuffer();
    };
    SessionHooks::AppendMotionState = [](OnlinePlayRoot& root, NetArray& list) {
        const OnlinePlayMotionSync* sync = SyncOf(root);
        // The result tells the caller whether something was appended; on false the list is
        // unchanged.
        if (!sync) return false;
        sync->SendState(list);
        return true;
    };
}
