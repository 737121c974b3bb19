/*
 * Copies, clears, blends and checks motion snapshots, holding no state beyond the snapshot itself.
 */
#include "engine/net/SyncState.h"

#include <algorithm>
#include <cmath>
#include <iterator>

void SyncState::CopyFrom(const SyncState& other) {
    ownerTime = other.ownerTime;
    position = other.position;
    rotation = other.rotation;
    scale = other.scale;
    velocity = other.velocity;
    angularVelocity = other.angularVelocity;
}

void SyncState::Reset() {
    ownerTime = 0;
    position = scale = velocity = angularVelocity = Vector3();
    rotation = Quaternion::identity;
    atPositionalRest = atRotationalRest = false;
}

SyncState SyncState::Lerp(const SyncState& a, const SyncState& b, float t) {
    // With t held to [0, 1] here, the unclamped blends below can't overshoot; times 2.0 and 2.1 at
    // t 0.5 give 2.05.
    t = std::clamp(t, 0.0f, 1.0f);
    SyncState out;
    out.ownerTime = a.ownerTime + (b.ownerTime - a.ownerTime) * t;
    out.position = Vector3::LerpUnclamped(a.position, b.position, t);
    // Blending two rotations component by component shortens the quaternion, so it is scaled back
    // to unit length.
    out.rotation = Quaternion::Lerp(a.rotation, b.rotation, t).normalized();
    out.scale = Vector3::LerpUnclamped(a.scale, b.scale, t);
    out.velocity = Vector3::LerpUnclamped(a.velocity, b.velocity, t);
    out.angularVelocity = Vector3::LerpUnclamped(a.angularVelocity, b.angularVelocity, t);
    return out;
}

bool SyncState::IsFinite() const {
    // The three flags are left out, and a rotation of any finite length passes, since only NaN and
    // infinity are looked for.
    const float all[] = {ownerTime,    position.x,   position.y,   position.z,   rotation.x,        rotation.y,
                         rotation.z,   rotation.w,   scale.x,      scale.y,      scale.z,           velocity.x,
                         velocity.y,   velocity.z,   angularVelocity.x, angularVelocity.y, angularVelocity.z};
    return std::all_of(std::begin(all), std::end(all), [](float v) { return std::isfinite(v); });
}
