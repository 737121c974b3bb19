/*
 * Handles room-wide events: start signals, the sync check, hammer forces, groups requests, seats
 * and tools. Roles decide what is accepted: the start signals and the check must come from the
 * master, while forces and groups requests are acted on only by the master. An accepted event then
 * changes the scene, is answered to its sender, or goes on through the EventBus to the room
 * states. Roots, seats and remote players are reached through SessionHooks, whose entries may be
 * unset and are tested before use.
 */
#include "online/session/processors/SessionProcessors.h"

#include <cmath>

#include "blocks/switches/PushButton.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/Root.h"
#include "core/util/Guid.h"
#include "core/components/OnlinePlayRoot.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "player/characters/CharacterTools.h"
#include "engine/platform/Debug.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlineCustomTypes.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/SessionHooks.h"
#include "online/session/states/InRoomStates.h"
#include "online/session/detail/Content.h"

namespace {

// Compares the sender with the master known at the moment the event is handled. Without a manager
// the answer is also false, so the event is dropped with the same warning.
bool FromMaster(int sender, const char* what) {
    const OnlinePlayManager* manager = OnlinePlayManager::Instance();
    if (manager && sender == manager->MasterClientActor()) return true;
    Debug::LogWarning(std::string(what) + " from a player who is not the master (" + std::to_string(sender) +
                      "); ignored");
    return false;
}

}  // namespace

void DownloadStartedProcessor::OnEvent(uint8_t, int sender, const NetValue&) {
    if (FromMaster(sender, "download start")) EventBus::DispatchEvent("OnlinePlayDownloadStartedReceived");
}

void GameStartedEventHandler::OnEvent(uint8_t, int sender, const NetValue&) {
    if (FromMaster(sender, "game start")) EventBus::DispatchEvent("OnlinePlayGameStartedReceived");
}

void PushButtonEventHandler::OnEvent(uint8_t code, int, const NetValue& content) {
    session_detail::Content c(code, content);
    const auto guid = c.Guid(0);
    const auto on = c.Bool(1);
    if (!c.Ok(2)) return;
    MultiblocksManager* items = MultiblocksManager::Instance();
    MultiBlock* item = items ? items->GetMultiBlock(*guid) : nullptr;
    if (!item) return;
    if (PushButton* button = item->gameObject()->GetComponentInChildren<PushButton>(true)) button->SetIsOn(*on);
}

// Other peers return before reading the content. Even on the master the Root must be its own, so a
// body that another player simulates is not pushed here.
void RemoteForceEventHandler::OnEvent(uint8_t code, int, const NetValue& content) {
    const OnlinePlayManager* manager = OnlinePlayManager::Instance();
    if (!manager || !manager->IsMasterClient()) return;
    session_detail::Content c(code, content);
    const auto id = c.Int(0);
    const auto force = c.Vec3(1);
    const auto point = c.Vec3(2);
    if (!c.Ok(3)) return;
    OnlinePlayRoot* root = SessionHooks::FindRoot ? SessionHooks::FindRoot(*id) : nullptr;
    if (!root || !root->IsMine()) return;
    const Root* model = root->Root.get();
    Rigidbody* body = model ? model->Rigidbody.get() : nullptr;
    if (!body) return;
    // No more than a hammer's own hit on that body.
    const float cap = std::pow(body->mass(), 0.8f) * HammerForce;
    Vector3 applied = *force;
    const float size = applied.magnitude();
    // A stronger force keeps its direction and is shortened to the cap: with a cap of 1000, a
    // force of size 4000 is multiplied by 0.25. The test against 0 keeps zero out of the divisor.
    if (size > cap && size > 0) applied = applied * (cap / size);
    body->AddForceAtPosition(applied, *point);
}

void GroupsSnapshotRequestHandler::OnEvent(uint8_t, int sender, const NetValue&) {
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    GroupsManager* groups = GroupsManager::Instance();
    if (!manager || !groups || !manager->IsMasterClient()) return;
    // The snapshot goes to the asking player alone, not to the room.
    manager->RaiseTo(OnlinePlayManager::MasterSendsGroupsInfoEvent, NetValue(groups->BuildSnapshot()), sender);
}

void CheckSyncProcessor::OnEvent(uint8_t code, int sender, const NetValue& content) {
    if (!FromMaster(sender, "check")) return;
    session_detail::Content c(code, content);
    const NetArray* summaries = c.At<NetArray>(0, "summaries");
    const auto connections = c.Int(1);
    const auto players = c.Int(2);
    const auto groups = c.Int(3);
    if (!c.Ok(4)) return;
    // Every record is checked before anything is dispatched, so listeners can rely on the list
    // holding only Root summaries. One foreign entry drops the whole check, including its three
    // hashes.
    for (const NetValue& summary : *summaries) {
        const NetCustom* record = summary.Get<NetCustom>();
        if (!record || record->code != OnlineCustomTypes::kRootSummary) {
            session_detail::Drop(code, "a summary that is not a Root summary");
            return;
        }
    }
    Debug::Log("master check sync event. rootSummaries.Length " + std::to_string(summaries->size()));
    CheckSyncArgs args;
    args.Summaries = *summaries;
    args.ConnectionsHash = *connections;
    args.PlayersHash = *players;
    args.GroupsHash = *groups;
    EventBus::DispatchEvent("OnlinePlayCheckReceived", args);
}

// The sender is the player who is ready, so the content is not read. On the master,
// OnlinePlayInGameState answers with the physics settings.
void PlayerJoinedAndReadyHandler::OnEvent(uint8_t, int sender, const NetValue&) {
    PlayerReadyEventArgs args;
    args.Actor = sender;
    EventBus::DispatchEvent("PlayerJoinedAndReady", args);
}

void SeatLeftEventHandler::OnEvent(uint8_t code, int sender, const NetValue& content) {
    // The content is a bare string and not an array, so it is read directly instead of through
    // Content.
    const std::string* text = content.Get<std::string>();
    const std::optional<Guid> guid = text ? Guid::Parse(*text) : std::nullopt;
    if (!guid) {
        session_detail::Drop(code, "bad seat GUID");
        return;
    }
    Debug::Log("seat guid: " + guid->ToString());
    const std::optional<std::string> seat = SessionHooks::PlayerSeat ? SessionHooks::PlayerSeat(sender) : std::nullopt;
    // The sender must be recorded in this very seat, so a message about a seat it does not hold is
    // ignored. The GUID has been parsed and written out again, which means the comparison does not
    // depend on how the sender spelled it.
    if (!seat || *seat != guid->ToString()) return;
    MultiblocksManager* items = MultiblocksManager::Instance();
    MultiBlock* item = items ? items->GetMultiBlock(*guid) : nullptr;
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    if (item && manager) manager->DetachCharacterModelFromSeatOf(*item);
}

namespace {
// Gives null when the hook is unset, the player is unknown or its character has no tools; both
// tool handlers then do nothing.
CharacterTools* ToolsOf(int sender) {
    GameObject* player = SessionHooks::RemotePlayer ? SessionHooks::RemotePlayer(sender) : nullptr;
    return player ? player->GetComponentInChildren<CharacterTools>(true) : nullptr;
}
}  // namespace

void ToolChangeProcessor::OnEvent(uint8_t code, int sender, const NetValue& content) {
    session_detail::Content c(code, content);
    const auto kind = c.IntIn(0, 0, kItemTypeCount - 1);
    if (!c.Ok(1)) return;
    if (CharacterTools* tools = ToolsOf(sender)) tools->OnToolChanged(static_cast<ItemType>(*kind));
}

void ToolUseProcessor::OnEvent(uint8_t code, int sender, const NetValue& content) {
    // Sent as an empty array; anything else is not a tool use.
    session_detail::Content c(code, content);
    if (!c.Ok(0)) return;
    if (CharacterTools* tools = ToolsOf(sender)) tools->OnToolUsed();
}
