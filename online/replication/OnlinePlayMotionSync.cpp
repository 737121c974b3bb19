/*
 * Replicates the motion of one Root. On the owner, SendState compares the current motion with what
 * was last sent and appends a message when something changed enough. On the other side,
 * OnStateReceived puts snapshots into stateBuffer, newest first, and FixedUpdate replays them a
 * little in the past, against an estimate of the owner's clock. Teleports and buffer clears arrive
 * over the event bus and act on the same buffer. IsOwn decides which half runs, so a change of
 * group owner swaps the roles without further setup.
 */
#include "online/replication/OnlinePlayMotionSync.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstring>

#include "core/EventBus.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "engine/net/NetworkViews.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"

namespace {

using Msg = RoomSyncStateMessage;

// Real time since start-up as the game counts it (unscaled, so pauses do not stop it).
float Now() { return Time::unscaledTime(); }

// Little-endian [i32 id, n floats] of the teleport events.
bool ReadTeleport(const NetBytes& bytes, int count, int32_t& id, float* out) {
    // Checked before any byte is read: ten floats need 44 bytes, nine need 40. Extra bytes at the
    // end are ignored.
    if (bytes.size() < 4 + 4 * static_cast<size_t>(count)) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    id = static_cast<int32_t>(u);
    for (int f = 0; f < count; ++f) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[4 + 4 * f + i]) << (8 * i);
        std::memcpy(&out[f], &v, 4);
        // One NaN or infinity refuses the whole message. The id and some floats are already
        // written by then, so callers may use them only when this returns true.
        if (!std::isfinite(out[f])) return false;
    }
    return true;
}

// Lowest byte first, as ReadTeleport expects: 258 goes out as 2, 1, 0, 0.
void PutLE(NetBytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutLE(NetBytes& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutLE(out, v);
}

// Axes that are not synced keep the receiver's own value, so local motion along them survives a
// write.
Vector3 OnSyncedAxes(AxisSelection axes, const Vector3& target, const Vector3& current) {
    Vector3 out = current;
    for (int a = 0; a < 3; ++a)
        if (SyncsAxis(axes, a)) out[a] = target[a];
    return out;
}

// A threshold of zero reports every inequality; otherwise the difference has to exceed the
// threshold, and one exactly equal to it does not count.
bool Differs(const Vector3& a, const Vector3& b, float threshold) {
    return threshold == 0 ? a != b : Vector3::Distance(a, b) > threshold;
}
bool Differs(const Quaternion& a, const Quaternion& b, float threshold) {
    return threshold == 0 ? a != b : Quaternion::Angle(a, b) > threshold;
}

}  // namespace

// The Root's own body comes first, then one on this object. Null is a normal result, and callers
// then work on the transform.
Rigidbody* OnlinePlayMotionSync::Body() const {
    const ::Root* root = OpRoot && OpRoot->Root ? OpRoot->Root.get() : GetComponent<::Root>();
    if (root && root->Rigidbody) return root->Rigidbody.get();
    return GetComponent<Rigidbody>();
}

// Ours when the local player owns the Root's group.
bool OnlinePlayMotionSync::IsOwn() const {
    if (!OpRoot) return false;
    GroupsManager* groups = GroupsManager::Instance();
    const OnlineRootGroup* group = groups ? groups->GetGroup(OpRoot->GroupId) : nullptr;
    // Without a known group, ownership of the OpRoot itself decides.
    return group ? group->IsLocalOwner() : OpRoot->IsMine();
}

// Falls back to 10 while there is no manager or no views, so the buffer size and the clock logic
// still have a rate to work with.
int OnlinePlayMotionSync::SerializationRate() const {
    const OnlinePlayManager* manager = OnlinePlayManager::Instance();
    const NetworkViews* views = manager ? manager->Views() : nullptr;
    return views ? views->SerializationRate : 10;
}

// The same format goes into writing and reading, so sender and receiver need equal axis and
// compression settings. Both arrays run in the order position, rotation, scale, velocity, angular
// velocity.
RoomSyncStateMessage::Format OnlinePlayMotionSync::MessageFormat() const {
    Msg::Format f;
    const AxisSelection axes[5] = {syncPosition, syncRotation, syncScale, syncVelocity, syncAngularVelocity};
    const bool packed[5] = {isPositionCompressed, isRotationCompressed, isScaleCompressed, isVelocityCompressed,
                            isAngularVelocityCompressed};
    std::copy(std::begin(axes), std::end(axes), f.Axes);
    std::copy(std::begin(packed), std::end(packed), f.Compressed);
    return f;
}

// With a body, the synced position is the world centre of mass, not the object's origin;
// WritePosition converts it back.
Vector3 OnlinePlayMotionSync::ReadPosition() const {
    const Rigidbody* body = Body();
    return body ? body->worldCenterOfMass() : transform()->position();
}
Quaternion OnlinePlayMotionSync::ReadRotation() const { return transform()->rotation(); }
// The scale slot carries the body's local centre of mass, and zero without a body. WriteScale is
// its counterpart.
Vector3 OnlinePlayMotionSync::ReadScale() const {
    const Rigidbody* body = Body();
    return body ? body->centerOfMass() : Vector3();
}

void OnlinePlayMotionSync::Awake() {
    // Twice the snapshots of the back time at the send rate, never fewer than 30.
    const int size = std::max(static_cast<int>(interpolationBackTime * SerializationRate()) * 2 + 2, 30);
    // The size stays fixed from here on; stateCount tells how many leading entries are real. A
    // back time of 0.5 s at 10 sends a second gives 12, which is raised to 30.
    stateBuffer.assign(static_cast<size_t>(size), SyncState{});
    // Without a body there are no velocities to read, so neither is sent.
    if (!Body()) syncVelocity = syncAngularVelocity = AxisSelection::NONE;
}

void OnlinePlayMotionSync::OnEnable() {
    subs_[0] = EventBus::AddListener(
        "RpcClearBufferReceived",
        [this](const EventArgs& e) {
            if (const auto* a = e.As<RpcRootIdArgs>()) OnClearBuffer(a->RootId);
        },
        this);
    subs_[1] = EventBus::AddListener(
        "RpcTeleportReceived",
        [this](const EventArgs& e) {
            if (const auto* a = e.As<RpcBytesArgs>(); a && a->Bytes) OnTeleport(*a->Bytes);
        },
        this);
    subs_[2] = EventBus::AddListener(
        "RpcNonServerOwnedTeleportFromServerReceived",
        [this](const EventArgs& e) {
            if (const auto* a = e.As<RpcBytesArgs>(); a && a->Bytes) OnServerTeleport(*a->Bytes);
        },
        this);
    // An owned Root with a valid id announces its place as soon as it is enabled, so the others
    // jump there instead of sliding.
    if (OpRoot && OpRoot->Id > 0 && IsOwn()) teleportOwnedObjectFromOwner();
}

void OnlinePlayMotionSync::OnDisable() { for (Subscription& s : subs_) s.Reset(); }

// The last set time plus the local time passed since. Set to 50 at local time 200, it reads 53 at
// 203.
float OnlinePlayMotionSync::approximateNetworkTimeOnOwner() const { return timeBase_ + (Now() - timeSetAt_); }

void OnlinePlayMotionSync::SetApproximateNetworkTimeOnOwner(float time) {
    timeBase_ = time;
    timeSetAt_ = Now();
}

// Goes to All, not Others, because OnClearBuffer also resets the rest states that matter on the
// owner.
void OnlinePlayMotionSync::clearBuffer() const {
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    if (manager && OpRoot) manager->Raise(OnlinePlayManager::RpcClearBufferEvent, NetValue(OpRoot->Id), ReceiverGroup::All);
}

void OnlinePlayMotionSync::teleportOwnedObjectFromOwner() {
    if (!IsOwn()) {
        Debug::LogWarning("Should only call teleportOwnedObjectFromOwner() on owned objects.");
        return;
    }
    // The resting place moves along, so SendState does not measure the 5 mm from where the Root
    // stood before.
    restingPosition_ = ReadPosition();
    restingRotation_ = ReadRotation();
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    if (!manager) return;
    NetBytes bytes;
    PutLE(bytes, static_cast<uint32_t>(OpRoot->Id));
    const Vector3 p = ReadPosition(), e = ReadRotation().eulerAngles(), s = ReadScale();
    // The order must match the indexes in OnTeleport: position 0 to 2, Euler angles 3 to 5, scale
    // 6 to 8, the owner's time at 9.
    for (float f : {p.x, p.y, p.z, e.x, e.y, e.z, s.x, s.y, s.z, Now()}) PutLE(bytes, f);
    manager->Raise(OnlinePlayManager::RpcTeleportEvent, NetValue(std::move(bytes)), ReceiverGroup::Others);
}

// One send cycle: updates the rest states, picks the fields worth sending and appends at most one
// entry to the list.
void OnlinePlayMotionSync::SendState(NetArray& list) {
    const float now = Now();
    const Vector3 position = ReadPosition();
    const Quaternion rotation = ReadRotation();
    // The first cycle compares the Root with itself, so it counts as unmoved.
    if (!havePreviousCycle_) {
        previousCyclePosition_ = position;
        previousCycleRotation_ = rotation;
        previousCycleTime_ = now;
        havePreviousCycle_ = true;
    }
    bool pending = false;
    uint8_t flags = 0;
    if (OpRoot && IsOwn()) {
        // Positional rest: one unchanged cycle rests the Root (sent once with the report); moving
        // off the resting place by more than 5 mm starts it again.
        if (syncPosition == AxisSelection::NONE) {
            restStatePosition = RestState::AT_REST;
        } else if (position == previousCyclePosition_) {
            if (restStatePosition != RestState::AT_REST && ++positionRestCounter_ >= 1) {
                restStatePosition = RestState::AT_REST;
                restingPosition_ = position;
                positionRestCounter_ = 0;
                // Sends every synced field once more with the rest flag, whatever the thresholds
                // say, so receivers end on the exact resting pose.
                forceStateSend = true;
            }
        } else if (restStatePosition == RestState::JUST_STARTED_MOVING) {
            // JUST_STARTED_MOVING lasts a single cycle, the one whose message is dated back below.
            restStatePosition = RestState::MOVING;
        } else if (restStatePosition == RestState::MOVING) {
            positionRestCounter_ = 0;
        } else {
            // Measured from the resting place and not from the previous cycle, so slow drift adds
            // up: at 1 mm a cycle the Root starts moving at about the sixth. Each axis is tested
            // alone, so 4 mm on all three still counts as rest.
            const Vector3 d = position - restingPosition_;
            if (std::fabs(d.x) > 0.005f || std::fabs(d.y) > 0.005f || std::fabs(d.z) > 0.005f) {
                forceStateSend = true;
                restStatePosition = RestState::JUST_STARTED_MOVING;
            }
        }
        if (syncRotation == AxisSelection::NONE) {
            restStateRotation = RestState::AT_REST;
        } else if (rotation == previousCycleRotation_) {
            if (restStateRotation != RestState::AT_REST && ++rotationRestCounter_ >= 1) {
                restStateRotation = RestState::AT_REST;
                restingRotation_ = rotation;
                rotationRestCounter_ = 0;
                forceStateSend = true;
            }
        } else if (restStateRotation == RestState::JUST_STARTED_MOVING) {
            restStateRotation = RestState::MOVING;
        } else if (restStateRotation == RestState::MOVING) {
            rotationRestCounter_ = 0;
        } else if (rotation != restingRotation_) {
            // Rotation has no tolerance like the 5 mm: any difference from the resting rotation
            // starts it again.
            forceStateSend = true;
            restStateRotation = RestState::JUST_STARTED_MOVING;
        }

        const Rigidbody* body = Body();
        const Vector3 velocity = body ? body->velocity() : Vector3();
        // Radians to degrees: about 3.1416 rad/s becomes 180.
        const Vector3 angular = body ? body->angularVelocity() * 57.29578f : Vector3();
        const Vector3 scale = ReadScale();
        // A field with no synced axes never goes out, not even when a send is forced.
        auto sends = [&](AxisSelection axes, bool changed) { return axes != AxisSelection::NONE && (forceStateSend || changed); };
        if (sends(syncPosition, Differs(position, lastPositionWhenStateWasSent, sendPositionThreshold)))
            flags |= Msg::kPosition;
        if (sends(syncRotation, Differs(rotation, lastRotationWhenStateWasSent, sendRotationThreshold)))
            flags |= Msg::kRotation;
        if (sends(syncScale, Differs(scale, lastScaleWhenStateWasSent, sendScaleThreshold))) flags |= Msg::kScale;
        if (sends(syncVelocity, Differs(velocity, lastVelocityWhenStateWasSent, sendVelocityThreshold)))
            flags |= Msg::kVelocity;
        if (sends(syncAngularVelocity,
                  Differs(angular, lastAngularVelocityWhenStateWasSent, sendAngularVelocityThreshold)))
            flags |= Msg::kAngularVelocity;

        if (flags != 0) {
            sendState_.ownerTime = now;
            sendState_.position = position;
            sendState_.rotation = rotation;
            sendState_.scale = scale;
            sendState_.velocity = velocity;
            sendState_.angularVelocity = angular;
            // Rest flags only ride on a message that already carries a field; the forced send on
            // coming to rest makes sure there is one.
            if (restStatePosition == RestState::AT_REST) flags |= Msg::kAtPositionalRest;
            if (restStateRotation == RestState::AT_REST) flags |= Msg::kAtRotationalRest;
            // The first message after a rest starts from where the Root rested, at the time of
            // the previous cycle, so receivers do not blend the start of the move away.
            const bool positionStarted = restStatePosition == RestState::JUST_STARTED_MOVING;
            const bool rotationStarted = restStateRotation == RestState::JUST_STARTED_MOVING;
            if (positionStarted) sendState_.position = lastPositionWhenStateWasSent;
            if (rotationStarted) sendState_.rotation = lastRotationWhenStateWasSent;
            if (positionStarted || rotationStarted) {
                sendState_.ownerTime = previousCycleTime_;
                // The message bears the previous cycle's time, so the half that did not just start
                // must come from that cycle too. If a resting Root turns between the cycles at 4.0
                // and 4.1, the message says 4.0, with the old rotation and the position as it was
                // at 4.0.
                if (!positionStarted) sendState_.position = previousCyclePosition_;
                if (!rotationStarted) sendState_.rotation = previousCycleRotation_;
            }
            lastTimeStateWasSent = now;
            pending = true;
        }
    }
    if (pending) {
        // Only fields that went out move their reference, so small changes add up: with a
        // threshold of 1 and steps of 0.4, the third step sends. The value sent is stored, not the
        // current one, so after a dated-back message the comparison is with what receivers hold.
        if (flags & Msg::kPosition) lastPositionWhenStateWasSent = sendState_.position;
        if (flags & Msg::kRotation) lastRotationWhenStateWasSent = sendState_.rotation;
        if (flags & Msg::kScale) lastScaleWhenStateWasSent = sendState_.scale;
        if (flags & Msg::kVelocity) lastVelocityWhenStateWasSent = sendState_.velocity;
        if (flags & Msg::kAngularVelocity) lastAngularVelocityWhenStateWasSent = sendState_.angularVelocity;
        NetBytes message;
        message.reserve(69);
        Msg::Write(message, flags, syncIndex, sendState_, MessageFormat());
        // Each entry is a pair, the framed message and then the Root's id, by which the receiving
        // side finds its Root.
        list.push_back(NetValue(NetArray{NetValue(Msg::Frame(message)), NetValue(OpRoot->Id)}));
    }
    // Kept up to date on copies that are not owned as well, so a new owner has a true previous
    // cycle to compare with.
    previousCyclePosition_ = position;
    previousCycleRotation_ = rotation;
    previousCycleTime_ = now;
    // A force lasts for one call, even if that call sent nothing.
    forceStateSend = false;
}

void OnlinePlayMotionSync::OnStateReceived(const NetBytes& framed) {
    const auto message = Msg::Unframe(framed);
    const auto header = message ? Msg::ReadHeader(message->first, message->second) : std::nullopt;
    if (!header) {
        Debug::LogWarning("motion entry dropped: shorter than its length or header");
        return;
    }
    // One sync component per Root: every index lands here.
    if (receivedStatesCounter < SerializationRate()) ++receivedStatesCounter;
    // A message holds only the fields that changed, so the gaps are filled from the newest
    // snapshot, or from the live object while the buffer is empty. Every stored snapshot is
    // therefore complete.
    Msg::Fallback fallback;
    if (stateCount > 0) {
        fallback.Position = stateBuffer[0].position;
        fallback.Rotation = stateBuffer[0].rotation;
        fallback.Scale = stateBuffer[0].scale;
    } else {
        fallback.Position = ReadPosition();
        fallback.Rotation = ReadRotation();
        fallback.Scale = ReadScale();
    }
    fallback.Velocity = latestReceivedVelocity;
    fallback.AngularVelocity = latestReceivedAngularVelocity;
    SyncState state;
    if (!Msg::Read(message->first, message->second, MessageFormat(), fallback, state)) {
        Debug::LogWarning("motion entry dropped: truncated or not finite");
        return;
    }
    // Velocities are remembered only when the message really carried them, and before the
    // ownership test, so they stay current on an owned Root too.
    if (header->Flags & Msg::kVelocity) latestReceivedVelocity = state.velocity;
    if (header->Flags & Msg::kAngularVelocity) latestReceivedAngularVelocity = state.angularVelocity;
    // The owner does not buffer states of its own Root, since it moves by itself.
    if (IsOwn()) return;
    AddToBuffer(state);
}

void OnlinePlayMotionSync::AddToBuffer(const SyncState& state) {
    // Once two snapshots are held, one no later than the newest is dropped, which covers
    // duplicates and late arrivals.
    if (stateCount >= 2 && state.ownerTime <= stateBuffer[0].ownerTime) return;
    // Shifts everything one place towards the end, and the last slot falls out when the buffer is
    // full. The ranges overlap, so the copy has to run from the back.
    std::copy_backward(stateBuffer.begin(), stateBuffer.end() - 1, stateBuffer.end());
    stateBuffer[0] = state;
    stateCount = std::min(stateCount + 1, static_cast<int>(stateBuffer.size()));
}

void OnlinePlayMotionSync::OnClearBuffer(int32_t id) {
    if (!OpRoot || OpRoot->Id != id) return;
    // The old entries stay in memory, but nothing reads past stateCount.
    stateCount = 0;
    // Back to MOVING, so an owner that stands still passes through the change to rest again in its
    // next cycle, and that forces a full state out to refill the cleared buffers.
    restStatePosition = restStateRotation = RestState::MOVING;
}

void OnlinePlayMotionSync::OnTeleport(const NetBytes& bytes) {
    int32_t id = 0;
    float f[10];
    if (!ReadTeleport(bytes, 10, id, f)) return;
    if (!OpRoot || OpRoot->Id != id) return;
    SyncState s;
    s.ownerTime = f[9];
    s.position = {f[0], f[1], f[2]};
    s.rotation = Quaternion::Euler(f[3], f[4], f[5]);
    // Scale and velocities are the receiver's own current values; the teleport sets only position
    // and rotation.
    s.scale = ReadScale();
    const Rigidbody* body = Body();
    if (body) {
        s.velocity = body->velocity();
        s.angularVelocity = body->angularVelocity() * 57.29578f;
    }
    s.isTeleport = true;
    // With no snapshots the clock has nothing to follow, so it starts at the teleport's time.
    if (stateCount == 0) SetApproximateNetworkTimeOnOwner(s.ownerTime);
    // In time order, newest first.
    int at = 0;
    while (at < stateCount && stateBuffer[static_cast<size_t>(at)].ownerTime > s.ownerTime) ++at;
    // Older than everything in a full buffer: there is no slot for it.
    if (at >= static_cast<int>(stateBuffer.size())) return;
    // Opens a gap at its place in time: with snapshots at 9, 8 and 6, a teleport at 7 gives 9, 8,
    // 7, 6. Appending it in front would break the order that ApplyMotion searches by.
    std::copy_backward(stateBuffer.begin() + at, stateBuffer.end() - 1, stateBuffer.end());
    stateBuffer[static_cast<size_t>(at)] = s;
    stateCount = std::min(stateCount + 1, static_cast<int>(stateBuffer.size()));
}

void OnlinePlayMotionSync::OnServerTeleport(const NetBytes& bytes) {
    int32_t id = 0;
    float f[9];
    if (!ReadTeleport(bytes, 9, id, f)) return;
    // Every client may get the event, but only the owner of this Root acts on it.
    if (!OpRoot || OpRoot->Id != id || !IsOwn()) return;
    const bool wasDisabled = Disable;
    // The write methods return at once while Disable is set, so it is lifted for these three calls
    // and then put back.
    Disable = false;
    WritePosition({f[0], f[1], f[2]});
    WriteRotation(Quaternion::Euler(f[3], f[4], f[5]));
    WriteScale({f[6], f[7], f[8]});
    Disable = wasDisabled;
    teleportOwnedObjectFromOwner();
}

void OnlinePlayMotionSync::WritePosition(const Vector3& value) {
    if (Disable) return;
    Rigidbody* body = Body();
    if (!body) {
        transform()->SetPosition(value);
        return;
    }
    // The value is a centre of mass, while the body is moved by its origin. With the origin at 2
    // and the centre at 3 the offset is -1, so a value of 10 moves the origin to 9.
    const Vector3 offset = body->position() - body->worldCenterOfMass();
    // Kept for WriteRotation, which has to start from the origin asked for here. That is why
    // position is written before rotation.
    pendingOrigin_ = value + offset;
    havePendingOrigin_ = true;
    body->MovePosition(pendingOrigin_);
}

void OnlinePlayMotionSync::WriteRotation(const Quaternion& value) {
    if (Disable) return;
    Rigidbody* body = Body();
    if (!body) {
        transform()->SetRotation(value);
        return;
    }
    // About the centre of mass: it stays where the position write put it.
    const Vector3 origin = havePendingOrigin_ ? pendingOrigin_ : body->position();
    const Vector3 localCom = body->centerOfMass();
    const Vector3 com = origin + body->rotation() * localCom;
    const Quaternion q = value.normalized();
    // Picks the origin that leaves the turned centre of mass in place. With the origin at 0 and
    // the local centre at (1, 0, 0), a half turn about the vertical takes the offset to (-1, 0,
    // 0), so the origin moves to (2, 0, 0).
    pendingOrigin_ = com - q * localCom;
    havePendingOrigin_ = true;
    body->MovePosition(pendingOrigin_);
    body->MoveRotation(q);
}

// Sets the centre of mass, the value ReadScale returns; without a body it does nothing.
void OnlinePlayMotionSync::WriteScale(const Vector3& value) {
    if (Disable) return;
    if (Rigidbody* body = Body()) body->SetCenterOfMass(value);
}

void OnlinePlayMotionSync::FixedUpdate() {
    // The owner's Root is moved by its own physics or driver; replaying snapshots on it would
    // fight that.
    if (!OpRoot || IsOwn()) return;
    ApplyMotion();
}

void OnlinePlayMotionSync::ApplyMotion() {
    const float step = Time::fixedDeltaTime();
    // An origin left from the previous step would send a rotation written alone back to an old
    // place.
    havePendingOrigin_ = false;
    // 1. Follow the owner's clock: jump to the newest snapshot's time while few have come, or
    // when far off; otherwise creep towards it.
    if (stateCount > 0) {
        const SyncState& newest = stateBuffer[0];
        // A Root fully at rest sends nothing new, so its newest time stands still; following it
        // would hold the clock back.
        if (!(newest.atPositionalRest && newest.atRotationalRest)) {
            const float estimate = approximateNetworkTimeOnOwner();
            const float error = std::fabs(estimate - newest.ownerTime);
            // An error smaller than one correction is closed at once, since creeping would
            // overshoot and swing around it. With a speed of 1 and a step of 0.02 s, a clock 0.1 s
            // behind gains an extra 0.02 s a step.
            if (error < timeCorrectionSpeed * step || receivedStatesCounter < SerializationRate() ||
                error > snapTimeThreshold) {
                SetApproximateNetworkTimeOnOwner(newest.ownerTime);
            } else {
                const float dir = newest.ownerTime > estimate ? 1.0f : -1.0f;
                SetApproximateNetworkTimeOnOwner(estimate + dir * timeCorrectionSpeed * step);
            }
        }
    }
    if (stateCount == 0) return;
    // After a step that held the newest snapshot, the target is kept, because its time is compared
    // with the newest one below.
    if (!extrapolatedLastStep_) target_.Reset();
    stopBody_ = false;
    // Playback runs behind the owner by the back time, so there is usually a later snapshot to
    // blend towards.
    const float t = approximateNetworkTimeOnOwner() - interpolationBackTime;
    const SyncState& newest = stateBuffer[0];
    bool extrapolated = false;
    if (stateCount >= 2 && t < newest.ownerTime) {
        // The oldest snapshot is the start when t lies before all of them.
        int s = stateCount - 1;
        for (int i = 0; i < stateCount; ++i) {
            if (t >= stateBuffer[static_cast<size_t>(i)].ownerTime) {
                s = i;
                break;
            }
        }
        // The end is the next newer snapshot. With times 10.3, 10.2 and 10.1 and t at 10.25, the
        // start is 10.2, the end 10.3 and the fraction 0.5.
        const int e = s > 0 ? s - 1 : s;
        const SyncState& start = stateBuffer[static_cast<size_t>(s)];
        const SyncState& end = stateBuffer[static_cast<size_t>(e)];
        float fraction = end.ownerTime > start.ownerTime ? (t - start.ownerTime) / (end.ownerTime - start.ownerTime) : 1.0f;
        const SyncState* use = nullptr;
        // With only a teleport and one later snapshot, the teleport applies at once instead of
        // waiting for the clock to reach it.
        if (t < start.ownerTime && start.isTeleport && stateCount == 2) {
            use = &start;
            fraction = 1;
            skipBlend_ = true;
        }
        // Moving on past a teleport (or towards one) jumps instead of sliding through it.
        if (lastUsedStartTime_ >= 0 && lastUsedStartTime_ != start.ownerTime) {
            for (int i = 0; i < stateCount; ++i) {
                const SyncState& x = stateBuffer[static_cast<size_t>(i)];
                // The span leaves out its earlier end and includes its later one, so a teleport is
                // counted once. With the last start at 10.1 and this one at 10.3, a teleport at
                // 10.2 was stepped over and causes a jump.
                if (x.isTeleport && x.ownerTime > std::min(lastUsedStartTime_, start.ownerTime) &&
                    x.ownerTime <= std::max(lastUsedStartTime_, start.ownerTime)) {
                    fraction = 1;
                    skipBlend_ = true;
                }
            }
        }
        if (end.isTeleport) {
            fraction = 1;
            skipBlend_ = true;
        }
        lastUsedStartTime_ = start.ownerTime;
        target_ = use ? *use : SyncState::Lerp(start, end, fraction);
    } else if (newest.isTeleport) {
        target_ = newest;
        skipBlend_ = true;
    } else if (newest.atPositionalRest && newest.atRotationalRest) {
        target_ = newest;
    } else {
        // No extrapolation: hold the newest snapshot and stop the body there.
        if (!extrapolatedLastStep_ || target_.ownerTime < newest.ownerTime) target_ = newest;
        // Remembered for the next step, so the held target is replaced only when a newer snapshot
        // has come.
        extrapolated = true;
        stopBody_ = true;
    }
    extrapolatedLastStep_ = extrapolated;

    float positionBlend = positionLerpSpeed, rotationBlend = rotationLerpSpeed;
    if (skipBlend_) {
        // One step uses up the request; the next one blends normally again.
        skipBlend_ = false;
        positionBlend = rotationBlend = 1;
    }
    Rigidbody* body = Body();
    if (stopBody_ && body && !Disable) {
        body->SetVelocity(Vector3());
        body->SetAngularVelocity(Vector3());
    }
    // The clock and the target have been kept up to here, so motion resumes from the current state
    // once Disable is lifted.
    if (Disable) return;
    const Vector3 position = ReadPosition();
    const Quaternion rotation = ReadRotation();
    const Vector3 scale = ReadScale();
    const float distance = position != target_.position ? Vector3::Distance(position, target_.position) : 0.0f;
    const float angle = rotation != target_.rotation ? Quaternion::Angle(rotation, target_.rotation) : 0.0f;
    const bool rotationChanged = receivedRotationThreshold == 0 || angle > receivedRotationThreshold;
    // A body still under physics would carry its speed on between the writes and drift from the
    // replayed path.
    if (body && !body->isKinematic()) {
        body->SetVelocity(Vector3());
        body->SetAngularVelocity(Vector3());
    }
    // The centre of mass goes first, because the position and rotation writes work out the body's
    // origin from it.
    if (scale != target_.scale && syncScale != AxisSelection::NONE)
        WriteScale(OnSyncedAxes(syncScale, target_.scale, scale));
    if ((receivedPositionThreshold == 0 || distance > receivedPositionThreshold) && syncPosition != AxisSelection::NONE &&
        position != target_.position) {
        const Vector3 goal = OnSyncedAxes(syncPosition, target_.position, position);
        const bool jump = distance > snapPositionThreshold;
        // Each step covers a share of what is left: at a blend of 0.5, a gap of 2 shrinks to 1 and
        // then 0.5. Beyond the snap threshold it is crossed in one step.
        WritePosition(Vector3::Lerp(position, goal, jump ? 1.0f : positionBlend));
    }
    if (syncRotation != AxisSelection::NONE && rotationChanged && rotation != target_.rotation) {
        // Axes are chosen on Euler angles, as a quaternion's parts do not belong to single axes.
        // The goal is then turned back into a quaternion for the blend.
        const Vector3 goalEuler = OnSyncedAxes(syncRotation, target_.rotation.eulerAngles(), rotation.eulerAngles());
        const bool jump = angle > snapRotationThreshold;
        WriteRotation(Quaternion::Lerp(rotation, Quaternion::Euler(goalEuler), jump ? 1.0f : rotationBlend));
    }
}
