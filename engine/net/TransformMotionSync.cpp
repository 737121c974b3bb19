/*
 * Sends an object's pose from the writing side and replays it with a delay on the other copies.
 * Received poses go through Push into a newest-first buffer, which Update samples to move the
 * transform.
 */
#include "engine/net/TransformMotionSync.h"

#include <algorithm>

#include "engine/net/NetStream.h"
#include "engine/net/NetworkView.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {
bool IsOwnerCopy(const Component& c) {
    const NetworkView* view = c.GetComponent<NetworkView>();
    // Without a view the object counts as the owner's, so Update leaves its transform alone.
    return !view || view->IsMine();
}
}  // namespace

void TransformMotionSync::OnNetworkSerialize(NetStream& stream) {
    Transform* t = transform();
    if (stream.IsWriting()) {
        stream.SendNext(t->position());
        stream.SendNext(t->rotation());
        return;
    }
    // Reads must keep the order of the sends above: position, then rotation.
    const Vector3* p = stream.ReceiveNext().Get<Vector3>();
    const Quaternion* q = stream.ReceiveNext().Get<Quaternion>();
    if (!p || !q) return;
    SyncState s;
    s.position = *p;
    s.rotation = *q;
    if (!s.IsFinite()) return;
    Push(s, Time::unscaledTime());
}

void TransformMotionSync::Push(const SyncState& state, float now) {
    // With SendInterval 0.1, a snapshot at 5.0 after one at 2.0 restamps the old one to 4.9, so
    // the blend spans 0.1 s, not 3 s.
    if (count_ > 0 && now - buffer_[0].ownerTime > SendInterval * 1.5f) buffer_[0].ownerTime = now - SendInterval;
    std::copy_backward(buffer_.begin(), buffer_.end() - 1, buffer_.end());
    buffer_[0] = state;
    buffer_[0].ownerTime = now;
    count_ = std::min(count_ + 1, kBufferSize);
}

SyncState TransformMotionSync::Sample(float now) const {
    const float t = now - InterpolationBackTime;
    if (count_ < 2 || t >= buffer_[0].ownerTime) return buffer_[0];
    for (std::size_t i = 1; i < count_; ++i) {
        const SyncState& older = buffer_[i];
        // The last entry is taken even when t is before it; Lerp's clamp then holds the oldest
        // pose.
        if (t < older.ownerTime && i + 1 < count_) continue;
        const SyncState& newer = buffer_[i - 1];
        const float span = newer.ownerTime - older.ownerTime;
        // Equal stamps would divide by zero, so the newer pose is used.
        return SyncState::Lerp(older, newer, span > 0 ? (t - older.ownerTime) / span : 1.0f);
    }
    return buffer_[count_ - 1];
}

void TransformMotionSync::Update() {
    if (count_ == 0 || IsOwnerCopy(*this)) return;
    const SyncState s = Sample(Time::unscaledTime());
    transform()->SetPositionAndRotation(s.position, s.rotation);
}
