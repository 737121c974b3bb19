#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Subscription.h"
#include "engine/net/NetValue.h"
#include "engine/net/ReceiverGroup.h"
#include "engine/net/SendMode.h"
#include "engine/scene/Behaviour.h"
#include "online/session/OnlineEventProcessor.h"
#include "online/session/OnlinePlayBehaviour.h"
#include "online/session/OnlinePlayState.h"

class DriverSeat;
class EventArgs;
class INetTransport;
class MultiBlock;
class NetworkViews;
class PassengerSeat;
class RealtimeClient;

// The one link to the room service: turns its callbacks into bus events, holds the session state
// machine, turns local bus events into numbered events and hands received ones to the processor of
// their code. Exists exactly while online play is set up; offline there is no instance.
class OnlinePlayManager : public Behaviour {
public:
    static constexpr uint8_t StartDownloadingEvent = 0;
    static constexpr uint8_t SaveLoadedEvent = 1;
    static constexpr uint8_t StartGameEvent = 2;
    static constexpr uint8_t MotionSyncBatchedStateEvent = 3;
    static constexpr uint8_t RpcClearBufferEvent = 4;
    static constexpr uint8_t RpcTeleportEvent = 5;
    static constexpr uint8_t RpcNonServerOwnedTeleportFromServerEvent = 6;
    static constexpr uint8_t MotionSyncStateEvent = 7;
    static constexpr uint8_t CreateCharacterEvent = 8;
    static constexpr uint8_t TakeOwnershipEvent = 9;
    static constexpr uint8_t PlayerEnteredSeatEvent = 10;
    static constexpr uint8_t PlayerLeavedSeatEvent = 11;
    static constexpr uint8_t SwitchValueSetEvent = 12;
    static constexpr uint8_t ButtonValueSetEvent = 13;
    static constexpr uint8_t SensorValueSetEvent = 14;
    static constexpr uint8_t SensorSettingsEvent = 15;
    static constexpr uint8_t CarControllerUpdateEvent = 16;
    static constexpr uint8_t SignUpdateEvent = 17;
    static constexpr uint8_t GasEngineSettingsUpdateEvent = 18;
    static constexpr uint8_t ThrusterSettingsUpdateEvent = 19;
    static constexpr uint8_t HoverSettingsUpdateEvent = 20;
    static constexpr uint8_t SuspensionSettingsUpdateEvent = 21;
    static constexpr uint8_t ControllerSettingsUpdateEvent = 22;
    static constexpr uint8_t TimerSettingsUpdateEvent = 23;
    static constexpr uint8_t PaintEvent = 24;
    static constexpr uint8_t MultiblockCreatedEvent = 25;
    static constexpr uint8_t MultiblockCreatedOnBearingEvent = 26;
    static constexpr uint8_t MultiblocksCreatedOnBearingEvent = 27;
    static constexpr uint8_t BearingCreatedEvent = 28;
    static constexpr uint8_t BearingDeletedEvent = 29;
    static constexpr uint8_t MultiblockDeleteEvent = 30;
    static constexpr uint8_t ConnectionsConnectedEvent = 31;
    static constexpr uint8_t ConnectionsDisconnectedEvent = 32;
    static constexpr uint8_t BearingToggledEvent = 33;
    static constexpr uint8_t ChatMessageEvent = 34;
    static constexpr uint8_t LiftedObjectsEvent = 35;
    static constexpr uint8_t ReleasedObjectsEvent = 36;
    static constexpr uint8_t DeleteLiftedObjectsEvent = 37;
    static constexpr uint8_t SuspensionInitializeEvent = 38;
    static constexpr uint8_t DecorationCreatedEvent = 39;
    static constexpr uint8_t DecorationRemovedEvent = 40;
    static constexpr uint8_t ToolChangeEvent = 41;
    static constexpr uint8_t ToolUseEvent = 42;
    static constexpr uint8_t PotatoCreatedEvent = 43;
    static constexpr uint8_t CannonShootEvent = 44;
    static constexpr uint8_t MasterCheckSyncEvent = 45;
    static constexpr uint8_t ClientSendCheckResultEvent = 46;
    static constexpr uint8_t MasterSendListOfMultiblocksHashesEvent = 47;
    static constexpr uint8_t ClientSendListOfWrongMultiblocksEvent = 48;
    static constexpr uint8_t MasterSendListOfMultiblocksDataEvent = 49;
    static constexpr uint8_t RequestCreateCharacterEvent = 50;
    static constexpr uint8_t ClientAsksForConnectionsInfoEvent = 51;
    static constexpr uint8_t MasterSendsConnectionsInfoEvent = 52;
    static constexpr uint8_t ClientAsksForSyncCheck = 53;
    static constexpr uint8_t ShieldSettingsUpdateEvent = 54;
    static constexpr uint8_t PhysicsSettingsChangeEvent = 55;
    static constexpr uint8_t PlayerJoinedAndReadyEvent = 56;
    static constexpr uint8_t SpeechBlockUpdateEvent = 57;
    static constexpr uint8_t ForceStateSendEvent = 58;
    static constexpr uint8_t RequestNewHashEvent = 59;
    static constexpr uint8_t RespondWithNewHashEvent = 60;
    static constexpr uint8_t MasterSendListOfChunkHashesEvent = 61;
    static constexpr uint8_t ClientSendListOfWrongChunkHashesEvent = 62;
    static constexpr uint8_t ClientRequestRootDataEvent = 63;
    static constexpr uint8_t MasterSendRootDataEvent = 64;
    static constexpr uint8_t HammerSendHitEvent = 65;
    static constexpr uint8_t ClientAsksForCharactersHashesEvent = 66;
    static constexpr uint8_t MasterSendCharactersHashesEvent = 67;
    static constexpr uint8_t ClientAsksMasterForCharacterInfoEvent = 68;
    static constexpr uint8_t MortarShootEvent = 69;
    static constexpr uint8_t MortarSettingsUpdateEvent = 70;
    static constexpr uint8_t ClientAsksForGroupsInfoEvent = 71;
    static constexpr uint8_t MasterSendsGroupsInfoEvent = 72;

    // Codes the server takes only from the room's master.
    static const std::vector<uint8_t>& MasterOnlyCodes();

    // One bus event that becomes a network event.
    struct BusRow {
        const char* Event;
        uint8_t Code;
        ReceiverGroup To;
        SendMode Mode;
        // The content, or none to send nothing (missing record, block not networked...).
        std::function<std::optional<NetValue>(const EventArgs&)> Content;
        bool MasterOnly = false;  // sent only while this client is the master
    };
    static const std::vector<BusRow>& BusTable();

    using ProcessorFactory = std::function<std::unique_ptr<OnlineEventProcessor>()>;
    using StateFactory = std::function<std::unique_ptr<OnlinePlayBehaviour>()>;
    // Registration point of the layers above: a manager set up later uses these for the codes and
    // states it does not build itself. Unregistered codes get IgnoredEventHandler.
    static void RegisterProcessor(uint8_t code, ProcessorFactory factory);
    // Checked in order before a code's processor runs: false drops the event. A check may tidy the
    // content (the processor then sees the tidied copy). A check registered again under its name
    // replaces the earlier one.
    using Precondition = std::function<bool(const OnlinePlayManager&, int sender, NetValue& content)>;
    static void RegisterPrecondition(uint8_t code, const std::string& name, Precondition check);
    static void RegisterState(OnlinePlayState state, StateFactory factory);
    static void ClearRegistrations();
    // Makes the link to the room service; by default ENet (tests put the in-process hub here).
    static inline std::function<std::unique_ptr<INetTransport>()> TransportFactory;

    OnlinePlayManager();
    ~OnlinePlayManager() override;
    static OnlinePlayManager* Instance();

    std::string GameName;
    int MaxPlayers = 0;
    bool IsPrivate = false;
    bool AllowMods = false;
    OnlinePlayState CurrentState = OnlinePlayState::NotConnected;
    std::array<std::unique_ptr<OnlinePlayBehaviour>, kOnlinePlayStateCount> Behaviours;
    std::array<std::unique_ptr<OnlineEventProcessor>, 256> Processors;

    void Connect(const std::string& nickname);
    // Always a full Exit and Enter, also for the current state.
    void ChangeState(OnlinePlayState state, const EventArgs& args);
    void TakeOwnership(int32_t groupId);
    void SendGroupBatchedState(NetArray items);
    void DetachCharacterModelFromDriverSeat(DriverSeat& seat);
    void DetachCharacterModelFromPassengerSeat(PassengerSeat& seat);
    // Whoever sits in the item's driver or passenger seat gets up.
    void DetachCharacterModelFromSeatOf(MultiBlock& item);

    // Raising: to a receiver group, or to one actor (answers).
    bool Raise(uint8_t code, const NetValue& content, ReceiverGroup to, SendMode mode = SendMode::Reliable);
    bool RaiseTo(uint8_t code, const NetValue& content, int actor);
    // Hands one received event to its processor (the client's callback calls this).
    void Receive(uint8_t code, int sender, const NetValue& content);

    RealtimeClient* Client() const { return client_.get(); }
    NetworkViews* Views() const { return views_.get(); }
    void Disconnect();
    // Ends online play: disconnects, leaves the state, clears Instance now; the object goes at the
    // end of the frame.
    void Release();

    // The local player's actor number and master flag, from the session's client.
    virtual int32_t LocalActorNumber() const;
    virtual bool IsMasterClient() const;
    int MasterClientActor() const;
    void SetLocalActor(int32_t actor, bool master) {
        localActor_ = actor;
        isMaster_ = master;
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    class ServiceListener;
    void SetUp();
    void Shutdown();
    void SendRow(const BusRow& row, const EventArgs& args);

    std::unique_ptr<RealtimeClient> client_;
    std::unique_ptr<NetworkViews> views_;
    std::unique_ptr<ServiceListener> listener_;
    std::vector<Subscription> subscriptions_;
    bool setUp_ = false;
    int32_t localActor_ = -1;
    bool isMaster_ = false;
};
