#pragma once
#include <array>

#include <cstdint>
#include <vector>

#include "core/Subscription.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetValue.h"
#include "engine/net/SyncState.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "online/replication/AxisSelection.h"
#include "online/replication/RoomSyncStateMessage.h"
#include "online/replication/MotionSyncEventArgs.h"

class OnlinePlayRoot;
class Rigidbody;

// The motion stream of one online Root, on its centre of mass. The owner of the Root's group
// decides each send cycle which groups of values changed and appends one state message to the
// group's batch; every other device buffers the received snapshots (newest first) and each
// physics step moves the kinematic body along them, interpolationBackTime behind the owner.
// What the message calls scale carries the body's local centre of mass.
class OnlinePlayMotionSync final : public Behaviour {
public:
    enum class RestState : uint8_t { AT_REST = 0, JUST_STARTED_MOVING = 1, MOVING = 2 };
    enum class ExtrapolationMode : uint8_t { None = 0, Limited = 1, Unlimited = 2 };

    // Settings, the same for every Root and every device.
    float interpolationBackTime = 0.15f;
    ExtrapolationMode extrapolationMode = ExtrapolationMode::None;
    float sendPositionThreshold = 0, sendRotationThreshold = 0, sendScaleThreshold = 0, sendVelocityThreshold = 0,
          sendAngularVelocityThreshold = 0;
    float receivedPositionThreshold = 0, receivedRotationThreshold = 0;
    float snapPositionThreshold = 0, snapRotationThreshold = 0, snapScaleThreshold = 0;
    float positionLerpSpeed = 1, rotationLerpSpeed = 1, scaleLerpSpeed = 1;
    float timeCorrectionSpeed = 0.1f;
    float snapTimeThreshold = 3;
    AxisSelection syncPosition = AxisSelection::XYZ, syncRotation = AxisSelection::XYZ,
                  syncScale = AxisSelection::XYZ, syncVelocity = AxisSelection::XYZ,
                  syncAngularVelocity = AxisSelection::XYZ;
    bool isPositionCompressed = false, isRotationCompressed = false, isScaleCompressed = false,
         isVelocityCompressed = false, isAngularVelocityCompressed = false;
    // While set (a Root's joints are being restored) received motion is buffered, not applied.
    bool Disable = false;

    Ref<OnlinePlayRoot> OpRoot;
    uint32_t syncIndex = 0;

    // State, readable by the Root's other components and by tests.
    std::vector<SyncState> stateBuffer;  // newest first, fixed size
    int stateCount = 0;
    int receivedStatesCounter = 0;
    Vector3 latestReceivedVelocity, latestReceivedAngularVelocity;
    RestState restStatePosition = RestState::MOVING, restStateRotation = RestState::MOVING;
    bool forceStateSend = false;

    // Owner: appends at most one [framed message, online id] entry for this Root.
    void SendState(NetArray& list);
    // Receiver: one framed entry's bytes; dropped (logged) when short, not finite or our own.
    void OnStateReceived(const NetBytes& framed);
    // Raises code 4 for this Root to everyone.
    void clearBuffer() const;
    void forceStateSendNext() { forceStateSend = true; }
    float approximateNetworkTimeOnOwner() const;
    void SetApproximateNetworkTimeOnOwner(float time);
    // Owner: marks the present pose as the resting reference and raises code 5.
    void teleportOwnedObjectFromOwner();

    RoomSyncStateMessage::Format MessageFormat() const;
    // The values the component streams, read from the Root's body (its transform without one).
    Vector3 ReadPosition() const;
    Quaternion ReadRotation() const;
    Vector3 ReadScale() const;
    // The local player owns the Root's group (sends, never applies).
    bool IsOwn() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    Rigidbody* Body() const;
    int SerializationRate() const;
    void AddToBuffer(const SyncState& state);
    void ApplyMotion();
    void WritePosition(const Vector3& value);
    void WriteRotation(const Quaternion& value);
    void WriteScale(const Vector3& value);
    void OnClearBuffer(int32_t id);
    void OnTeleport(const NetBytes& bytes);
    void OnServerTeleport(const NetBytes& bytes);

    std::array<Subscription, 3> subs_;  // an array: a vector would look copyable
    float timeBase_ = 0, timeSetAt_ = 0;
    // Send side.
    Vector3 lastPositionWhenStateWasSent, lastScaleWhenStateWasSent, lastVelocityWhenStateWasSent,
        lastAngularVelocityWhenStateWasSent;
    Quaternion lastRotationWhenStateWasSent = Quaternion::identity;
    float lastTimeStateWasSent = 0;
    Vector3 previousCyclePosition_;
    Quaternion previousCycleRotation_ = Quaternion::identity;
    float previousCycleTime_ = 0;
    bool havePreviousCycle_ = false;
    Vector3 restingPosition_;
    Quaternion restingRotation_ = Quaternion::identity;
    int positionRestCounter_ = 0, rotationRestCounter_ = 0;
    SyncState sendState_;
    // Receive side.
    SyncState target_;
    bool extrapolatedLastStep_ = false, stopBody_ = false, skipBlend_ = false;
    float lastUsedStartTime_ = -1;
    bool havePendingOrigin_ = false;
    Vector3 pendingOrigin_;
};
