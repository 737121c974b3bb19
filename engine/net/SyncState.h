#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// One motion snapshot of a streamed object: what its owner had at ownerTime.
struct SyncState {
    float ownerTime = 0;      // owner's real time since start-up, seconds
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    Vector3 scale;
    Vector3 velocity;         // units per second
    Vector3 angularVelocity;  // degrees per second
    bool isTeleport = false;
    bool atPositionalRest = false;
    bool atRotationalRest = false;

    // Time, pose and velocities; the flags stay.
    void CopyFrom(const SyncState& other);
    void Reset();
    // Linear in everything, rotation by normalised lerp; t is clamped to [0, 1].
    static SyncState Lerp(const SyncState& a, const SyncState& b, float t);
    // Every float finite (a received snapshot with NaN or infinity is dropped).
    bool IsFinite() const;
};
