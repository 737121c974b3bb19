/*
 * Packs one motion snapshot into a short byte message and unpacks it again. Both directions start
 * with a nine-byte header and then walk the five groups in the same fixed order. The header tells
 * which groups were sent but not their axes or compression, so both ends must use an equal Format.
 * When every group goes whole and uncompressed, both directions switch to a block copy with the
 * same byte layout as the general path. Read checks the length once before it touches a group and
 * refuses sent values that are not finite.
 */
#include "online/replication/RoomSyncStateMessage.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/math/Half.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
constexpr std::uint8_t kGroupBits[5] = {RoomSyncStateMessage::kPosition, RoomSyncStateMessage::kRotation,
                                        RoomSyncStateMessage::kScale, RoomSyncStateMessage::kVelocity,
                                        RoomSyncStateMessage::kAngularVelocity};

// Little-endian byte copies: the wire order is little-endian, as the machines we run on.
static_assert(std::endian::native == std::endian::little, "the motion message is copied byte for byte");

// The synced axes of each selection as bits (x 1, y 2, z 4); a value out of range syncs none.
std::uint8_t AxisBits(AxisSelection axes) {
    // Indexed by the numeric value of the selection, so the order is tied to the enum's. Entry 2,
    // for example, is 5 = 1 + 4: x and z.
    static constexpr std::uint8_t kBits[8] = {7, 3, 5, 6, 1, 2, 4, 0};
    const auto i = static_cast<std::uint8_t>(axes);
    return i < 8 ? kBits[i] : 0;
}

// Bytes one group takes for its synced axes.
std::size_t GroupSize(AxisSelection axes, bool compressed) {
    // The number of bits set in the AxisBits entry of the same index. The two tables must change
    // together: Read checks the length with this one, while ReadGroup advances by the other.
    static constexpr std::uint8_t kCount[8] = {3, 2, 2, 2, 1, 1, 1, 0};
    const auto i = static_cast<std::uint8_t>(axes);
    return std::size_t(i < 8 ? kCount[i] : 0) * (compressed ? 2 : 4);
}

// With position and rotation flagged, all axes synced and just rotation compressed, this gives 12
// + 6 = 18 bytes, so the whole message takes 27.
std::size_t BodySize(std::uint8_t flags, const RoomSyncStateMessage::Format& format) {
    std::size_t n = 0;
    for (int g = 0; g < 5; ++g)
        if (flags & kGroupBits[g]) n += GroupSize(format.Axes[g], format.Compressed[g]);
    return n;
}

// Writes the synced axes of one group; angles go as radians when compressed.
[[gnu::always_inline]] inline std::uint8_t* PutGroup(std::uint8_t* at, const Vector3& v, AxisSelection axes, bool compressed, bool angular) {
    const std::uint8_t bits = AxisBits(axes);
    // A shortcut for the whole group; the loop below would write the same twelve bytes.
    if (bits == 7 && !compressed) {
        const float xyz[3] = {v.x, v.y, v.z};
        std::memcpy(at, xyz, 12);
        return at + 12;
    }
    for (int a = 0; a < 3; ++a) {
        if (!(bits & (1u << a))) continue;
        if (compressed) {
            // 180 degrees goes out as about 3.1416; ReadGroup turns it back with kRadToDeg.
            const std::uint16_t h = FloatToHalf(angular ? v[a] * kDegToRad : v[a]);
            std::memcpy(at, &h, 2);
            at += 2;
        } else {
            const float f = v[a];
            std::memcpy(at, &f, 4);
            at += 4;
        }
    }
    return at;
}

// The caller has checked that the group's bytes are there.
[[gnu::always_inline]] inline const std::uint8_t* ReadGroup(const std::uint8_t* at, Vector3& v, AxisSelection axes, bool compressed, bool angular) {
    const std::uint8_t bits = AxisBits(axes);
    if (bits == 7 && !compressed) {
        float xyz[3];
        std::memcpy(xyz, at, 12);
        v = Vector3(xyz[0], xyz[1], xyz[2]);
        return at + 12;
    }
    for (int a = 0; a < 3; ++a) {
        // A skipped axis takes no bytes and leaves v[a] as the caller set it, so the caller
        // decides what an unsynced axis reads as.
        if (!(bits & (1u << a))) continue;
        if (compressed) {
            std::uint16_t h;
            std::memcpy(&h, at, 2);
            at += 2;
            const float f = HalfToFloat(h);
            v[a] = angular ? f * kRadToDeg : f;
        } else {
            std::memcpy(&v[a], at, 4);
            at += 4;
        }
    }
    return at;
}

// Every axis of every group, uncompressed: the usual form, copied as one block of 15 f32.
bool Plain(const RoomSyncStateMessage::Format& format) {
    // memcmp also compares padding, whose bytes are unspecified and could make equal formats
    // differ; the size check rules padding out.
    static_assert(sizeof(RoomSyncStateMessage::Format) == 10, "five axis bytes and five flags, no padding");
    static const RoomSyncStateMessage::Format kPlain;
    return std::memcmp(&format, &kPlain, sizeof kPlain) == 0;
}
// 1 + 2 + 4 + 8 + 16. The rest bits are left out, so they do not affect the choice of the block
// copy.
constexpr std::uint8_t kAllGroups = 31;

// Adds behind whatever `out` already holds, so several messages can share one buffer.
void Append(NetBytes& out, const std::uint8_t* begin, const std::uint8_t* end) {
    const std::size_t start = out.size();
    out.resize(start + std::size_t(end - begin));
    std::memcpy(out.data() + start, begin, std::size_t(end - begin));
}

// One byte of flags, four of index, four of time. The floats therefore begin at an odd offset,
// which is why they are moved with memcpy and not through a float pointer.
constexpr std::size_t kHeaderSize = 9;
// Flags, index and time, then five groups of three f32.
constexpr std::size_t kMaxSize = kHeaderSize + 5 * 12;

// The caller must have made sure that kHeaderSize bytes are there.
RoomSyncStateMessage::Header ReadHeaderBytes(const std::uint8_t* data) {
    RoomSyncStateMessage::Header h;
    h.Flags = data[0];
    std::memcpy(&h.SyncIndex, data + 1, 4);
    std::memcpy(&h.OwnerTime, data + 5, 4);
    return h;
}

[[gnu::always_inline]] inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void RoomSyncStateMessage::Write(NetBytes& out, std::uint8_t flags, std::uint32_t syncIndex, const SyncState& state,
                                 const Format& format) {
    flags &= static_cast<std::uint8_t>(~32u);
    // Room for the longest message, 9 + 60 = 69 bytes, so the group writes need no bounds checks.
    std::uint8_t message[kMaxSize];
    message[0] = flags;
    std::memcpy(message + 1, &syncIndex, 4);
    std::memcpy(message + 5, &state.ownerTime, 4);
    std::uint8_t* at = message + kHeaderSize;
    if ((flags & kAllGroups) == kAllGroups && Plain(format)) {
        const Vector3 angles = state.rotation.eulerAngles();
        const Vector3* groups[5] = {&state.position, &angles, &state.scale, &state.velocity, &state.angularVelocity};
        for (const Vector3* v : groups) {
            const float xyz[3] = {v->x, v->y, v->z};
            std::memcpy(at, xyz, 12);
            at += 12;
        }
        Append(out, message, at);
        return;
    }
    if (flags & kPosition) at = PutGroup(at, state.position, format.Axes[0], format.Compressed[0], false);
    if (flags & kRotation) at = PutGroup(at, state.rotation.eulerAngles(), format.Axes[1], format.Compressed[1], true);
    if (flags & kScale) at = PutGroup(at, state.scale, format.Axes[2], format.Compressed[2], false);
    if (flags & kVelocity) at = PutGroup(at, state.velocity, format.Axes[3], format.Compressed[3], false);
    if (flags & kAngularVelocity) at = PutGroup(at, state.angularVelocity, format.Axes[4], format.Compressed[4], true);
    Append(out, message, at);
}

std::optional<RoomSyncStateMessage::Header> RoomSyncStateMessage::ReadHeader(const std::uint8_t* data,
                                                                              std::size_t size) {
    if (size < kHeaderSize) return std::nullopt;
    return ReadHeaderBytes(data);
}

bool RoomSyncStateMessage::Read(const std::uint8_t* data, std::size_t size, const Format& format,
                                const Fallback& fallback, SyncState& out, Header* header) {
    if (size < kHeaderSize) return false;
    const Header h = ReadHeaderBytes(data);
    // Refused before `out` is touched; the later failures can leave it partly written.
    if (!std::isfinite(h.OwnerTime)) return false;
    // One length check for the whole message; the groups then read without one each. A message as
    // long as the longest possible needs no count.
    if (size < kMaxSize && size - kHeaderSize < BodySize(h.Flags, format)) return false;
    out.atPositionalRest = (h.Flags & kAtPositionalRest) != 0;
    out.atRotationalRest = (h.Flags & kAtRotationalRest) != 0;
    out.ownerTime = h.OwnerTime;
    // Straight into `out` (the caller drops it on failure). Unsynced axes of position and scale keep
    // out's values; those of rotation and the velocities are zero.
    const std::uint8_t* at = data + kHeaderSize;
    if ((h.Flags & kAllGroups) == kAllGroups && size >= kMaxSize && Plain(format)) {
        float v[15];
        std::memcpy(v, at, sizeof v);
        std::uint32_t bits[15];
        std::memcpy(bits, at, sizeof bits);
        // An f32 with all exponent bits set is an infinity or a NaN, so one mask finds both: 1.0
        // is 0x3f800000 and passes. The results are gathered without an early exit, which keeps
        // the loop free of branches.
        std::uint32_t infinite = 0;
#pragma GCC unroll 15
        for (std::uint32_t b : bits) infinite |= (b & 0x7f800000u) == 0x7f800000u;
        if (infinite) return false;
        out.position = Vector3(v[0], v[1], v[2]);
        out.rotation = Quaternion::Euler(Vector3(v[3], v[4], v[5]));
        out.scale = Vector3(v[6], v[7], v[8]);
        out.velocity = Vector3(v[9], v[10], v[11]);
        out.angularVelocity = Vector3(v[12], v[13], v[14]);
        if (header) *header = h;
        return true;
    }
    // Handles one group: its fallback if it was not sent, else its bytes. `at` is shared and moves
    // on by what each group used, so the calls must go from 0 to 4 in wire order.
    auto group = [&](int g, Vector3& v, const Vector3& absent, bool angular) {
        if (!(h.Flags & kGroupBits[g])) {
            v = absent;
            return true;
        }
        at = ReadGroup(at, v, format.Axes[g], format.Compressed[g], angular);
        return Finite(v);
    };
    Vector3 angles;
    // Zeroed for the axes a sent velocity group leaves out; a group that was not sent is
    // overwritten with its fallback instead.
    out.velocity = Vector3();
    out.angularVelocity = Vector3();
    // Stops at the first group with a bad value, before the rotation and the caller's header are
    // written.
    if (!group(0, out.position, fallback.Position, false) || !group(1, angles, Vector3(), true) ||
        !group(2, out.scale, fallback.Scale, false) || !group(3, out.velocity, fallback.Velocity, false) ||
        !group(4, out.angularVelocity, fallback.AngularVelocity, true))
        return false;
    // Without a rotation group `angles` is just zero, which would turn the object upright, so the
    // fallback is taken whole.
    out.rotation = (h.Flags & kRotation) ? Quaternion::Euler(angles) : fallback.Rotation;
    if (header) *header = h;
    return true;
}

// The length goes low byte first: 300 becomes 44, 1 (44 + 256). Two bytes reach 65535, so a
// message must not be longer than that.
NetBytes RoomSyncStateMessage::Frame(const NetBytes& message) {
    NetBytes out;
    out.reserve(message.size() + 2);
    out.push_back(static_cast<std::uint8_t>(message.size()));
    out.push_back(static_cast<std::uint8_t>(message.size() >> 8));
    out.insert(out.end(), message.begin(), message.end());
    return out;
}

// The pointer leads into `framed` and holds only while that buffer lives unchanged. Bytes after
// the promised length are ignored.
std::optional<std::pair<const std::uint8_t*, std::size_t>> RoomSyncStateMessage::Unframe(const NetBytes& framed) {
    if (framed.size() < 2) return std::nullopt;
    const std::size_t length = framed[0] | (framed[1] << 8);
    // The size is known to be at least 2 here, so the subtraction cannot wrap.
    if (framed.size() - 2 < length) return std::nullopt;
    return std::make_pair(framed.data() + 2, length);
}
