/*
 * Wires an online session together: it maps states and event codes to the objects that handle
 * them, mirrors some sent events back onto the local bus, and prepares the local player for the
 * network. The two factories hand out a new object per call and hold nothing themselves. The other
 * functions act on the manager, seat, view or player they are given and report through EventBus, a
 * hook or a returned value.
 */
#include "online/session/detail/SessionSetUp.h"

#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/events/LiftedObjectsArgs.h"
#include "core/events/SeatEventArgs.h"
#include "engine/net/AnimatorView.h"
#include "engine/net/NetworkView.h"
#include "engine/net/NetworkViews.h"
#include "engine/platform/Debug.h"
#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/net/TransformMotionSync.h"
#include "player/character/LocalPlayerCreatedEventArgs.h"
#include "engine/scene/GameObject.h"
#include "online/session/SessionHooks.h"
#include "online/session/processors/DeviceProcessors.h"
#include "online/session/processors/SessionProcessors.h"
#include "online/session/states/InRoomStates.h"
#include "online/session/states/OnlinePlayUploadSaveState.h"
#include "online/session/states/PreRoomStates.h"

namespace session_detail {

// The caller owns the new state. A value without a case gives null, so the result has to be tested
// before use, and a new OnlinePlayState needs a line here before it can run.
std::unique_ptr<OnlinePlayBehaviour> MakeState(OnlinePlayState state) {
    switch (state) {
        case OnlinePlayState::ConnectingToMaster: return std::make_unique<ConnectingToMasterState>();
        case OnlinePlayState::ConnectedToLobby: return std::make_unique<OnlinePlayLobbyState>();
        case OnlinePlayState::JoiningRoom: return std::make_unique<OnlinePlayJoinRoomState>();
        case OnlinePlayState::UploadingSave: return std::make_unique<OnlinePlayUploadSaveState>();
        case OnlinePlayState::CreatingRoom: return std::make_unique<OnlinePlayCreateRoomState>();
        case OnlinePlayState::CreatedRoom: return std::make_unique<OnlineRoomPanelState>();
        case OnlinePlayState::DownloadingMap: return std::make_unique<OnlinePlayDownloadSaveState>();
        case OnlinePlayState::SaveLoaded: return std::make_unique<OnlinePlaySaveLoadingState>();
        case OnlinePlayState::GameStarted: return std::make_unique<OnlinePlayInGameState>();
        default: return nullptr;
    }
}

// Picks the handler for a received event code, owned by the caller. Codes without a case give
// null; ReleasedObjectsEvent, which AfterSend knows as a sent event, is one of them. Supporting
// another received code through this factory takes a new case here.
std::unique_ptr<OnlineEventProcessor> MakeProcessor(uint8_t code) {
    switch (code) {
        case OnlinePlayManager::StartDownloadingEvent: return std::make_unique<DownloadStartedProcessor>();
        case OnlinePlayManager::StartGameEvent: return std::make_unique<GameStartedEventHandler>();
        case OnlinePlayManager::PlayerLeavedSeatEvent: return std::make_unique<SeatLeftEventHandler>();
        case OnlinePlayManager::ToolChangeEvent: return std::make_unique<ToolChangeProcessor>();
        case OnlinePlayManager::ToolUseEvent: return std::make_unique<ToolUseProcessor>();
        case OnlinePlayManager::ButtonValueSetEvent: return std::make_unique<PushButtonEventHandler>();
        case OnlinePlayManager::HammerSendHitEvent: return std::make_unique<RemoteForceEventHandler>();
        case OnlinePlayManager::ClientAsksForGroupsInfoEvent: return std::make_unique<GroupsSnapshotRequestHandler>();
        case OnlinePlayManager::MasterCheckSyncEvent: return std::make_unique<CheckSyncProcessor>();
        case OnlinePlayManager::PlayerJoinedAndReadyEvent: return std::make_unique<PlayerJoinedAndReadyHandler>();
        case OnlinePlayManager::SensorValueSetEvent: return std::make_unique<SensorStateProcessor>();
        case OnlinePlayManager::SensorSettingsEvent: return std::make_unique<SensorSettingsProcessor>();
        case OnlinePlayManager::ThrusterSettingsUpdateEvent: return std::make_unique<JetEngineForceProcessor>();
        case OnlinePlayManager::PaintEvent: return std::make_unique<PaintEventHandler>();
        case OnlinePlayManager::MultiblockCreatedOnBearingEvent:
            return std::make_unique<MultiblockCreatedOnBearingProcessor>();
        case OnlinePlayManager::BearingCreatedEvent: return std::make_unique<CreateBearingProcessor>();
        case OnlinePlayManager::BearingDeletedEvent: return std::make_unique<DeleteBearingProcessor>();
        case OnlinePlayManager::ConnectionsDisconnectedEvent: return std::make_unique<ConnectionsDisconnectedProcessor>();
        case OnlinePlayManager::LiftedObjectsEvent: return std::make_unique<RemoteLiftedObjectProcessor>();
        case OnlinePlayManager::DeleteLiftedObjectsEvent: return std::make_unique<DeleteLiftedObjectProcessor>();
        case OnlinePlayManager::SignUpdateEvent: return std::make_unique<SignUpdateProcessor>();
        case OnlinePlayManager::PotatoCreatedEvent: return std::make_unique<PotatoShotProcessor>();
        case OnlinePlayManager::CannonShootEvent: return std::make_unique<CannonEffectsProcessor>();
        case OnlinePlayManager::ShieldSettingsUpdateEvent: return std::make_unique<ShieldSizeProcessor>();
        case OnlinePlayManager::SpeechBlockUpdateEvent: return std::make_unique<SpeechBlockUpdateProcessor>();
        case OnlinePlayManager::DecorationRemovedEvent: return std::make_unique<DecorationDeletedProcessor>();
        default: return nullptr;
    }
}

// Repeats a sent lift or release on the local bus under the name used for remote players, with
// this client's own actor number, so local listeners to those names hear about the local player's
// actions too.
void AfterSend(OnlinePlayManager& manager, const OnlinePlayManager::BusRow& row, const EventArgs& args) {
    // Stays null for every other code, which makes the function do nothing for them.
    const char* local = row.Code == OnlinePlayManager::LiftedObjectsEvent     ? "RemotePlayerLiftedObject"
                        : row.Code == OnlinePlayManager::ReleasedObjectsEvent ? "RemotePlayerReleasedObject"
                                                                              : nullptr;
    const auto* lifted = args.As<LiftedObjectsArgs>();
    // Both tests are needed: the code chooses the event name, while the cast proves that the
    // arguments carry root GUIDs. Lift and release share the same argument type.
    if (!local || !lifted) return;
    // The incoming arguments are const, so a fresh object takes the actor number. Only the root
    // GUIDs are carried over; anything else in it keeps its default.
    LiftedObjectsArgs copy;
    copy.RootGuids = lifted->RootGuids;
    copy.Actor = manager.LocalActorNumber();
    EventBus::DispatchEvent(local, copy);
}

// Announces that an actor has left a seat, then calls the release hook with the same actor number.
void ReleaseRemotePlayer(int32_t actor, Component& seat) {
    SeatEventArgs args;
    // The seat component may sit below the item's root, so the item is searched for among its
    // parents. Without one, SeatGuid keeps its default and the event still goes out.
    if (const MultiBlock* item = seat.GetComponentInParent<MultiBlock>(true)) args.SeatGuid = item->GUID.ToGuid();
    args.ActorNumber = actor;
    EventBus::DispatchEvent("RemotePlayerLeftSeat", args);
    // The hook is optional; when nothing is installed, the bus event is all that happens.
    if (SessionHooks::ReleaseRemotePlayer) SessionHooks::ReleaseRemotePlayer(actor);
}

// Float parameters are synchronized continuously, bools and triggers discretely. A parameter
// missing from this list is not registered for synchronization here.
void SyncCharacterAnimator(AnimatorView& view) {
    using P = AnimatorView::ParameterType;
    using S = AnimatorView::SynchronizeType;
    view.SetParameterSynchronized("Horizontal", P::Float, S::Continuous);
    view.SetParameterSynchronized("Vertical", P::Float, S::Continuous);
    view.SetParameterSynchronized("Ground", P::Bool, S::Discrete);
    view.SetParameterSynchronized("Jump", P::Trigger, S::Discrete);
    view.SetParameterSynchronized("Land", P::Trigger, S::Discrete);
    view.SetParameterSynchronized("Running", P::Bool, S::Discrete);
    view.SetParameterSynchronized("Crouch", P::Bool, S::Discrete);
    view.SetParameterSynchronized("Look", P::Float, S::Continuous);
}

// Adds the network components to the local player and returns the content of the event that
// announces the character to peers. It adds components on each call, so it should run once per
// player object.
std::optional<NetValue> SetUpLocalPlayer(const LocalPlayerCreatedEventArgs& args) {
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    Transform* player = args.PlayerTransform.get();
    NetworkViews* views = manager ? manager->Views() : nullptr;
    // Checked before anything is added, so a call that returns nothing leaves the player object
    // unchanged.
    if (!player || !views) return std::nullopt;
    NetworkView* main = player->gameObject()->AddComponent<NetworkView>();
    // The ID has to be allocated before the array at the end reads it, as peers receive it from
    // there.
    views->AllocateViewID(*main);
    main->Synchronization = ViewSynchronization::UnreliableOnChange;
    main->ObservedComponents.push_back(player->gameObject()->AddComponent<TransformMotionSync>());

    int animatorViewId = 0;
    // Animation gets its own view on the animator's object, with its own ID and a reliable mode,
    // while movement uses the unreliable one. With no Animator the ID stays 0 in the event.
    if (Animator* animator = player->gameObject()->GetComponentInChildren<Animator>(true)) {
        GameObject* holder = animator->gameObject();
        NetworkView* second = holder->AddComponent<NetworkView>();
        views->AllocateViewID(*second);
        AnimatorView* animation = holder->AddComponent<AnimatorView>();
        SyncCharacterAnimator(*animation);
        second->ObservedComponents.push_back(animation);
        second->Synchronization = ViewSynchronization::ReliableDeltaCompressed;
        animatorViewId = second->ViewID();
    }
    Debug::Log("localPlayerCreated createCharacterEvent raise");
    // Element order is the message format: 0 actor number, 1 character, 2 movement view ID, 3
    // animator view ID, 4 nickname, 5 position, then a false flag and an empty text. Inserting or
    // reordering an element shifts the indices for whoever reads it.
    return NetValue(NetArray{NetValue(manager->LocalActorNumber()), args.CharacterId, NetValue(main->ViewID()),
                             NetValue(animatorViewId), args.Nickname, player->position(), false, ""});
}

}  // namespace session_detail
