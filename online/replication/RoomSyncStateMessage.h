#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/net/NetValue.h"
#include "engine/net/SyncState.h"
#include "online/replication/AxisSelection.h"

// The byte form of one motion snapshot (little-endian): flags, u32 sync index, f32 owner time,
// then per group sent and per synced axis an f32, or a binary16 when the group is compressed.
// Rotation and angular velocity travel in degrees, in radians when compressed.
class RoomSyncStateMessage {
public:
    static constexpr std::uint8_t kPosition = 1, kRotation = 2, kScale = 4, kVelocity = 8,
                                  kAngularVelocity = 16, kAtPositionalRest = 64, kAtRotationalRest = 128;
    // 32 is unused: never written, ignored when read.

    // Groups 0..4: position, rotation, scale, velocity, angular velocity.
    struct Format {
        AxisSelection Axes[5] = {AxisSelection::XYZ, AxisSelection::XYZ, AxisSelection::XYZ, AxisSelection::XYZ,
                                 AxisSelection::XYZ};
        bool Compressed[5] = {false, false, false, false, false};
    };
    // What a message leaves out is taken from here: the newest buffered pose (or the current one)
    // and the velocities last received.
    struct Fallback {
        Vector3 Position, Scale, Velocity, AngularVelocity;
        Quaternion Rotation = Quaternion::identity;
    };

    // Appends the message for the groups in `flags` (plus its rest bits).
    static void Write(NetBytes& out, std::uint8_t flags, std::uint32_t syncIndex, const SyncState& state,
                      const Format& format);
    // The header alone: flags, sync index, owner time; none when the bytes are too short.
    struct Header {
        std::uint8_t Flags = 0;
        std::uint32_t SyncIndex = 0;
        float OwnerTime = 0;
    };
    static std::optional<Header> ReadHeader(const std::uint8_t* data, std::size_t size);
    // The whole message into `out` (unsynced axes keep out's values); false when the bytes end
    // early or a value is not finite, and then `out` must not be used.
    static bool Read(const std::uint8_t* data, std::size_t size, const Format& format, const Fallback& fallback,
                     SyncState& out, Header* header = nullptr);

    // Batch framing: [u16 length + message].
    static NetBytes Frame(const NetBytes& message);
    // The message inside a framed entry; none when the length prefix promises more than is there.
    static std::optional<std::pair<const std::uint8_t*, std::size_t>> Unframe(const NetBytes& framed);
};
