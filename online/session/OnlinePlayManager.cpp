/*
 * Runs the online session: it keeps one state object per OnlinePlayState and one processor per
 * event code, and links the event bus with the room client. Outgoing, a bus event passes SendRow's
 * checks and leaves through Raise. Incoming, Update services the client, whose callbacks reach
 * ServiceListener; that puts them on the bus or, for room events, hands them to Receive, which
 * runs the preconditions and then the processor. Processor and state factories must be registered
 * before Awake runs SetUp. Shutdown ends the session, and OnDestroy frees the client afterwards.
 */
#include "online/session/OnlinePlayManager.h"

#include "online/session/JoinRoomFailedArgs.h"

#include <map>

#include "app/services/AnalyticsService.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/components/DriverSeat.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/components/PassengerSeat.h"
#include "core/events/SeatEventArgs.h"
#include "core/events/StringEventArgs.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/NetworkViews.h"
#include "engine/net/RealtimeClient.h"
#include "engine/net/RealtimeListener.h"
#include "engine/net/RoomError.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Time.h"
#include "online/session/GroupsManager.h"
#include "online/session/JoinRoomFailedArgs.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/OnlineSettings.h"
#include "online/session/SessionHooks.h"
#include "online/session/detail/SessionSetUp.h"

namespace {

Ref<OnlinePlayManager>& InstanceRef() {
    static Ref<OnlinePlayManager> instance;
    return instance;
}

// Like the other registries here, this map is built on first use, so a registration made while
// another file's globals are being initialised finds it ready.
std::map<uint8_t, OnlinePlayManager::ProcessorFactory>& ProcessorFactories() {
    static std::map<uint8_t, OnlinePlayManager::ProcessorFactory> factories;
    return factories;
}
using NamedPrecondition = std::pair<std::string, OnlinePlayManager::Precondition>;
std::map<uint8_t, std::vector<NamedPrecondition>>& Preconditions() {
    static std::map<uint8_t, std::vector<NamedPrecondition>> checks;
    return checks;
}
std::map<OnlinePlayState, OnlinePlayManager::StateFactory>& StateFactories() {
    static std::map<OnlinePlayState, OnlinePlayManager::StateFactory> factories;
    return factories;
}

// A state object nobody registered yet: it enters and exits without doing anything.
class EmptyState final : public OnlinePlayBehaviour {
public:
    void Enter(const EventArgs&) override {}
    void Exit() override {}
};

void Analytics(const std::string& name) { AnalyticsService::LogEvent(name); }

}  // namespace

// The room service's callbacks, turned into bus events.
class OnlinePlayManager::ServiceListener final : public RealtimeListener {
public:
    explicit ServiceListener(OnlinePlayManager& manager) : manager_(manager) {}

    void OnConnectedToMaster() override {
        Debug::Log("Connected to master");
        EventBus::DispatchEvent("OnlinePlayConnectedToMaster");
    }
    void OnJoinedLobby() override {
        Debug::Log("Joined lobby");
        EventBus::DispatchEvent("OnlinePlayConnecgtedToLobby");
    }
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override {
        Debug::Log("On room list update");
        RoomListArgs args;
        args.Rooms = rooms;
        EventBus::DispatchEvent("OnlinePlayRoomListUpdated", args);
    }
    void OnCreatedRoom() override {
        Debug::Log("Created room");
        EventBus::DispatchEvent("OnlinePlayCreatedRoom");
        Analytics("created room");
    }
    void OnCreateRoomFailed(short code, const std::string& message) override {
        const std::string text = "Create room failed " + std::to_string(code) + " " + message;
        Debug::Log(text);
        // The event carries no payload: the code and text go only to the log and the analytics.
        EventBus::DispatchEvent("OnlinePlayCreateRoomFailed");
        Analytics(text);
    }
    void OnJoinedRoom() override {
        Debug::Log("Joined room");
        EventBus::DispatchEvent("OnlinePlayJoinedRoom");
        Analytics("joined room");
    }
    void OnJoinRoomFailed(short code, const std::string& message) override {
        Debug::Log("Join room failed " + message);
        StringEventArgs error;
        error.Text = "join room failed " + message;
        EventBus::DispatchEvent("NewErrorMessage", error);
        // With the code, so that the password prompt can tell a refused password.
        JoinRoomFailedArgs failed;
        failed.Code = code;
        failed.Message = message;
        EventBus::DispatchEvent("OnlinePlayJoinRoomFailed", failed);
        Analytics("join room failed " + std::to_string(code) + " " + message);
    }
    void OnPlayerEnteredRoom(const NetPlayer& player) override { Player("OnlinePlayPlayerEntered", player); }
    void OnPlayerLeftRoom(const NetPlayer& player) override { Player("OnlinePlayPlayerLeft", player); }
    void OnMasterClientSwitched(const NetPlayer&) override {
        Debug::Log("master switched");
        EventBus::DispatchEvent("MasterClientSwitched");
        Analytics("master switched client");
    }
    void OnLeftRoom() override { EventBus::DispatchEvent("LocalPlayerLeftRoom"); }
    void OnDisconnected(DisconnectCause cause) override {
        Debug::Log("on disconnected");
        // The cause travels as its name, the same form Connect uses when no address is set, so
        // listeners can treat both alike.
        OnlinePlayStringArgs args;
        args.Text = std::string(DisconnectCauseName(cause));
        EventBus::DispatchEvent("OnlinePlayDisconnected", args);
        Analytics("on disconnected " + args.Text);
    }
    // Room events skip the bus here; Receive checks them and picks the processor by code.
    void OnEvent(const NetEvent& e) override { manager_.Receive(e.Code, e.Sender, e.CustomData); }

private:
    void Player(const char* event, const NetPlayer& player) {
        PlayerEventArgs args;
        args.Player = player;
        // Asked at the moment of dispatch, so it reflects the role the local player has then.
        args.LocalIsMaster = manager_.IsMasterClient();
        EventBus::DispatchEvent(event, args);
    }
    OnlinePlayManager& manager_;
};

// SendRow does not consult this list: outgoing events are held back by the MasterOnly flag of
// their own bus row.
const std::vector<uint8_t>& OnlinePlayManager::MasterOnlyCodes() {
    static const std::vector<uint8_t> codes = {StartDownloadingEvent,
                                               StartGameEvent,
                                               MasterCheckSyncEvent,
                                               MasterSendListOfMultiblocksHashesEvent,
                                               MasterSendListOfMultiblocksDataEvent,
                                               MasterSendsConnectionsInfoEvent,
                                               PhysicsSettingsChangeEvent,
                                               MasterSendListOfChunkHashesEvent,
                                               MasterSendRootDataEvent,
                                               MasterSendCharactersHashesEvent,
                                               MasterSendsGroupsInfoEvent};
    return codes;
}

// A later registration for the same code replaces the earlier one. SetUp calls the factory, and
// only for a code that MakeProcessor leaves empty, so registering after SetUp does not change a
// running manager.
void OnlinePlayManager::RegisterProcessor(uint8_t code, ProcessorFactory factory) {
    ProcessorFactories()[code] = std::move(factory);
}
// Checks run in the order of their first registration. Using a name again swaps the check in
// place: after "a", "b" and a new "a", the new "a" still runs before "b". Receive looks the list
// up for each event, so a change also reaches a running manager.
void OnlinePlayManager::RegisterPrecondition(uint8_t code, const std::string& name, Precondition check) {
    auto& list = Preconditions()[code];
    for (NamedPrecondition& entry : list)
        if (entry.first == name) {
            entry.second = std::move(check);
            return;
        }
    list.emplace_back(name, std::move(check));
}
void OnlinePlayManager::RegisterState(OnlinePlayState state, StateFactory factory) {
    StateFactories()[state] = std::move(factory);
}
// A running manager keeps the processors and states it has already built, but its preconditions
// end at once because Receive reads them from the registry.
void OnlinePlayManager::ClearRegistrations() {
    ProcessorFactories().clear();
    Preconditions().clear();
    StateFactories().clear();
}

OnlinePlayManager::OnlinePlayManager() = default;
OnlinePlayManager::~OnlinePlayManager() = default;

// Null until an Awake has claimed the slot, and again once Shutdown has run.
OnlinePlayManager* OnlinePlayManager::Instance() { return InstanceRef().get(); }

void OnlinePlayManager::Awake() {
    // A second manager removes itself before SetUp; otherwise both would subscribe to the bus and
    // each event would be sent twice.
    if (InstanceRef()) {
        Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
    DontDestroyOnLoad(gameObject());
    SetUp();
}

void OnlinePlayManager::SetUp() {
    // Each handler keeps a reference to its row, so the rows of BusTable must live at least as
    // long as the subscriptions.
    for (const BusRow& row : BusTable())
        subscriptions_.push_back(
            EventBus::AddListener(row.Event, [this, &row](const EventArgs& e) { SendRow(row, e); }, this));
    subscriptions_.push_back(EventBus::AddListener(
        "OnlinePlayChangeState",
        [this](const EventArgs& e) {
            const auto* args = e.As<OnlinePlayStateEventArgs>();
            if (!args) return;
            Debug::Log("new online play state received: " + std::string(OnlinePlayStateName(args->State)));
            // Without inner arguments the state is entered with the shared empty ones, so Enter
            // needs no null check.
            ChangeState(args->State, args->Inner ? *args->Inner : EventArgs::None());
        },
        this));

    // The first state is set without calling its Enter, so its first Exit comes without a matching
    // Enter.
    CurrentState = OnlinePlayState::NotConnected;
    for (int i = 0; i < kOnlinePlayStateCount; ++i) {
        const auto state = static_cast<OnlinePlayState>(i);
        // The built-in state comes first, then a registered factory, then EmptyState. No slot
        // stays null, provided the factories return an object, which lets ChangeState and Shutdown
        // call through the array unchecked.
        Behaviours[i] = session_detail::MakeState(state);
        if (!Behaviours[i]) {
            const auto it = StateFactories().find(state);
            Behaviours[i] = it != StateFactories().end() ? it->second() : std::make_unique<EmptyState>();
        }
    }
    // All 256 values of a uint8_t code get a processor, in the same order of preference, so
    // Receive can index with whatever code arrives.
    for (int code = 0; code < 256; ++code) {
        auto& slot = Processors[code];
        slot = session_detail::MakeProcessor(static_cast<uint8_t>(code));
        if (!slot) {
            const auto it = ProcessorFactories().find(static_cast<uint8_t>(code));
            if (it != ProcessorFactories().end()) slot = it->second();
        }
        if (!slot) slot = std::make_unique<IgnoredEventHandler>();
    }
    // Set last: until now ChangeState and Receive return at once, so neither can touch a slot that
    // is still empty.
    setUp_ = true;
}

void OnlinePlayManager::Release() {
    // A manager that no longer holds the slot has already been shut down or never was set up, so a
    // repeated call does nothing.
    if (InstanceRef().get() != this) return;
    Shutdown();
    Destroy(gameObject());
}

// The order matters. Giving up the slot first makes OnDestroy and Update see the session as ended.
// Dropping the subscriptions before Exit keeps events raised by the leaving state from being sent
// or from changing the state again. The listener is detached before Disconnect so that the
// disconnect is not announced on the bus. The client object itself stays, because a callback
// running inside its Service may have led here.
void OnlinePlayManager::Shutdown() {
    InstanceRef() = nullptr;
    subscriptions_.clear();
    if (setUp_) Behaviours[static_cast<int>(CurrentState)]->Exit();
    setUp_ = false;
    if (client_) {
        client_->SetListener(nullptr);
        client_->Disconnect();
    }
}

void OnlinePlayManager::OnDestroy() {
    // Shutdown runs here only if Release has not done it already; a rejected duplicate skips it
    // too and leaves the real manager's slot alone.
    if (InstanceRef().get() == this) Shutdown();
    // The views were built on a reference to the client, so they have to go first.
    views_.reset();
    client_.reset();
}

void OnlinePlayManager::Update() {
    // There is no client before the first Connect, and after Shutdown it may still exist but must
    // no longer be serviced.
    if (!client_ || InstanceRef().get() != this) return;
    client_->Service();
    // The service's callbacks may have ended the session.
    if (views_ && InstanceRef().get() == this) views_->Update(Time::deltaTime());
}

void OnlinePlayManager::Connect(const std::string& nickname) {
    // Client, listener and views are made on the first Connect and reused by later ones.
    // TransportFactory is read only here, so setting it once a client exists has no effect.
    if (!client_) {
        client_ = std::make_unique<RealtimeClient>(TransportFactory ? TransportFactory()
                                                                    : std::make_unique<EnetTransport>());
        listener_ = std::make_unique<ServiceListener>(*this);
        client_->SetListener(listener_.get());
        views_ = std::make_unique<NetworkViews>(*client_);
    }
    client_->NickName = nickname;
    // With a ready connection this call works as a switch: it disconnects, returns to NotConnected
    // and does not connect again. Reaching the service with a new nickname or region takes another
    // call.
    if (client_->IsConnectedAndReady()) {
        Debug::Log("already connected");
        client_->Disconnect();
        Debug::Log("Disconnect");
        ChangeState(OnlinePlayState::NotConnected, EventArgs::None());
        return;
    }
    client_->QuickResends = 10;
    // Entered before anything can fail, so the state already has its listeners when the
    // missing-address event below, or a callback of the client, arrives.
    ChangeState(OnlinePlayState::ConnectingToMaster, EventArgs::None());
    if (OnlineSettings::ServiceAddress.empty()) {
        Debug::LogError("no room service address is set");
        OnlinePlayStringArgs args;
        args.Text = std::string(DisconnectCauseName(DisconnectCause::ExceptionOnConnect));
        EventBus::DispatchEvent("OnlinePlayDisconnected", args);
        return;
    }
    client_->Connect(OnlineSettings::ServiceAddress, OnlineSettings::AppVersion, OnlineSettings::FixedRegion);
}

void OnlinePlayManager::Disconnect() {
    if (client_) client_->Disconnect();
}

// CurrentState changes between Exit and Enter, so code run by Enter, such as a bus event reaching
// SendRow, sees the new state. If Enter itself asks for another state, the nested call exits this
// one properly. Asking for the current state exits and enters it again.
void OnlinePlayManager::ChangeState(OnlinePlayState state, const EventArgs& args) {
    if (!setUp_) return;
    Behaviours[static_cast<int>(CurrentState)]->Exit();
    CurrentState = state;
    Behaviours[static_cast<int>(state)]->Enter(args);
}

// In a room the client's answer counts; outside one, the stored value does. IsMasterClient and
// MasterClientActor choose the same way.
int32_t OnlinePlayManager::LocalActorNumber() const {
    if (client_ && client_->InRoom()) return client_->LocalActor();
    return localActor_;
}

bool OnlinePlayManager::IsMasterClient() const {
    if (client_ && client_->InRoom()) return client_->IsMasterClient();
    return isMaster_;
}

int OnlinePlayManager::MasterClientActor() const {
    if (client_ && client_->InRoom()) return client_->MasterClientActor();
    // Outside a room only the local player can be known as master; -1 means there is none to name.
    return isMaster_ ? localActor_ : -1;
}

bool OnlinePlayManager::Raise(uint8_t code, const NetValue& content, ReceiverGroup to, SendMode mode) {
    // Without a client, before the first Connect, nothing is sent and the caller gets false.
    if (!client_) return false;
    RaiseEventOptions options;
    options.Receivers = to;
    return client_->RaiseEvent(code, content, options, mode);
}

bool OnlinePlayManager::RaiseTo(uint8_t code, const NetValue& content, int actor) {
    if (!client_) return false;
    RaiseEventOptions options;
    options.TargetActors = {actor};
    return client_->RaiseEvent(code, content, options, SendMode::Reliable);
}

void OnlinePlayManager::Receive(uint8_t code, int sender, const NetValue& content) {
    // Events that still arrive after Shutdown are dropped, since the current state has already
    // been exited.
    if (!setUp_) return;
    const auto checks = Preconditions().find(code);
    if (checks == Preconditions().end()) {
        Processors[code]->OnEvent(code, sender, content);
        return;
    }
    // All checks and the processor work on this one copy, so a change a check makes to it is seen
    // by those after it. The first check that returns false drops the event.
    NetValue checked = content;
    for (const NamedPrecondition& check : checks->second)
        if (!check.second(*this, sender, checked)) return;
    Processors[code]->OnEvent(code, sender, checked);
}

void OnlinePlayManager::SendRow(const BusRow& row, const EventArgs& args) {
    // The cheap refusals come before row.Content, so no content is built for an event that may not
    // leave.
    if (row.MasterOnly && !IsMasterClient()) return;
    // The world reaches the room only once the room's game has begun (its save loads, or it runs):
    // a scene behind the lobby and room screens is no part of it.
    const bool beforeTheGame = CurrentState >= OnlinePlayState::ConnectingToMaster &&
                               CurrentState <= OnlinePlayState::CreatedRoom;
    // Chat is exempt, so players can talk before the game starts. The range above relies on the
    // order of OnlinePlayState: a state inserted between its two ends is silenced as well.
    if (row.Code != ChatMessageEvent && beforeTheGame) return;
    // An empty optional means this event has nothing to send, and AfterSend is then skipped too.
    std::optional<NetValue> content = row.Content(args);
    if (!content) return;
    Raise(row.Code, *content, row.To, row.Mode);
    // Runs whatever Raise returned, so it is no sign that the event went out.
    session_detail::AfterSend(*this, row, args);
}

// Claims a group for the local player: announces it to the room, makes the group's bodies movable
// here and then records the new owner. The owner is set at once, without waiting for a reply. The
// group must exist, as SetOwner would not create it, and group 0 can be claimed by the master
// alone.
void OnlinePlayManager::TakeOwnership(int32_t groupId) {
    GroupsManager* groups = GroupsManager::Instance();
    if (!groups || !groups->GetGroup(groupId)) {
        Debug::Log("group not found");
        return;
    }
    if (groupId == 0 && !IsMasterClient()) {
        Debug::Log("the ground group stays the master's");
        return;
    }
    Raise(TakeOwnershipEvent, NetValue(groupId), ReceiverGroup::All);
    for (OnlinePlayRoot* root : groups->GetOnlinePlayRoots(groupId)) {
        Debug::Log("take ownershiop iteration ");
        const Root* model = root->Root.get();
        // A Root without a model or body is skipped here, but its motion buffer is still cleared
        // below when that hook is set.
        if (Rigidbody* body = model ? model->Rigidbody.get() : nullptr) {
            Debug::Log("rb kinematic false");
            body->SetIsKinematic(false);
        }
        if (SessionHooks::ClearMotionBuffer) SessionHooks::ClearMotionBuffer(*root);
    }
    groups->SetOwner(groupId, LocalActorNumber());
}

void OnlinePlayManager::SendGroupBatchedState(NetArray items) {
    // A lost batch is not sent again, which suits motion that is streamed anew every 1/12 s.
    Raise(MotionSyncBatchedStateEvent, NetValue(std::move(items)), ReceiverGroup::Others, SendMode::Unreliable);
}

void OnlinePlayManager::DetachCharacterModelFromDriverSeat(DriverSeat& seat) {
    // The seat is marked free before the player is released, so code run by the release finds it
    // empty. ActorNumber is not reset here, as it names the player to release.
    seat.IsBusy = false;
    session_detail::ReleaseRemotePlayer(seat.ActorNumber, seat);
}

void OnlinePlayManager::DetachCharacterModelFromPassengerSeat(PassengerSeat& seat) {
    seat.IsBusy = false;
    session_detail::ReleaseRemotePlayer(seat.ActorNumber, seat);
}

void OnlinePlayManager::DetachCharacterModelFromSeatOf(MultiBlock& item) {
    // A driver seat takes precedence: a passenger seat is looked for only when the block has no
    // driver seat, so one call empties at most one seat. A block without seats is left as it is.
    if (DriverSeat* driver = item.gameObject()->GetComponentInChildren<DriverSeat>(true))
        DetachCharacterModelFromDriverSeat(*driver);
    else if (PassengerSeat* passenger = item.gameObject()->GetComponentInChildren<PassengerSeat>(true))
        DetachCharacterModelFromPassengerSeat(*passenger);
}
