#pragma once
#include <array>
#include <cstddef>

#include "engine/net/INetworkObservable.h"
#include "engine/net/SyncState.h"
#include "engine/scene/Behaviour.h"

// Streams its object's world position and rotation through the NetworkView that
// observes it. Copies that are not the owner's show the object InterpolationBackTime behind the
// newest snapshot, blending between the two around that time; past the newest they hold it (no
// extrapolation). Scale is not streamed. Snapshots are stamped with the receiver's unscaled time
// at arrival, so no clock needs to agree between peers.
class TransformMotionSync final : public Behaviour, public INetworkObservable {
public:
    static constexpr std::size_t kBufferSize = 30;
    float InterpolationBackTime = 0.15f;
    // The owner's send interval; a snapshot arriving after a longer pause (a character that stood
    // still sends nothing) restamps the one before it, so the move starts from there smoothly.
    float SendInterval = 0.1f;

    void OnNetworkSerialize(NetStream& stream) override;
    void Update() override;

    std::size_t StateCount() const { return count_; }
    const SyncState& Newest() const { return buffer_[0]; }
    // The pose the copy shows at local time `now` (the newest snapshot when fewer than two).
    SyncState Sample(float now) const;
    // Adds a snapshot received at `now` (tests and the network path).
    void Push(const SyncState& state, float now);

private:
    std::array<SyncState, kBufferSize> buffer_{};  // newest first
    std::size_t count_ = 0;
};
