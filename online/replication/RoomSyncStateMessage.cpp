#include "online/replication/RoomSyncStateMessage.h"

#include <cmath>
#include <cstring>

#include "engine/math/Half.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
constexpr std::uint8_t kGroupBits[5] = {RoomSyncStateMessage::kPosition, RoomSyncStateMessage::kRotation,
                                        RoomSyncStateMessage::kScale, RoomSyncStateMessage::kVelocity,
                                        RoomSyncStateMessage::kAngularVelocity};

void PutU32(NetBytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutF32(NetBytes& out, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}
void PutF16(NetBytes& out, float f) {
    const std::uint16_t h = FloatToHalf(f);
    out.push_back(static_cast<std::uint8_t>(h));
    out.push_back(static_cast<std::uint8_t>(h >> 8));
}

class Cursor {
public:
    Cursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool U8(std::uint8_t& v) {
        if (at_ + 1 > size_) return false;
        v = data_[at_++];
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (at_ + 4 > size_) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[at_ + i]) << (8 * i);
        at_ += 4;
        return true;
    }
    bool F32(float& f) {
        std::uint32_t v;
        if (!U32(v)) return false;
        std::memcpy(&f, &v, 4);
        return true;
    }
    bool F16(float& f) {
        if (at_ + 2 > size_) return false;
        f = HalfToFloat(static_cast<std::uint16_t>(data_[at_] | (data_[at_ + 1] << 8)));
        at_ += 2;
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Writes the synced axes of one group; angles go as radians when compressed.
void PutGroup(NetBytes& out, const Vector3& v, AxisSelection axes, bool compressed, bool angular) {
    for (int a = 0; a < 3; ++a) {
        if (!SyncsAxis(axes, a)) continue;
        if (compressed) PutF16(out, angular ? v[a] * kDegToRad : v[a]);
        else PutF32(out, v[a]);
    }
}

bool ReadGroup(Cursor& in, Vector3& v, AxisSelection axes, bool compressed, bool angular) {
    for (int a = 0; a < 3; ++a) {
        if (!SyncsAxis(axes, a)) continue;
        float f;
        if (compressed ? !in.F16(f) : !in.F32(f)) return false;
        v[a] = compressed && angular ? f * kRadToDeg : f;
    }
    return true;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void RoomSyncStateMessage::Write(NetBytes& out, std::uint8_t flags, std::uint32_t syncIndex, const SyncState& state,
                                 const Format& format) {
    flags &= static_cast<std::uint8_t>(~32u);
    out.push_back(flags);
    PutU32(out, syncIndex);
    PutF32(out, state.ownerTime);
    const Vector3 values[5] = {state.position, state.rotation.eulerAngles(), state.scale, state.velocity,
                               state.angularVelocity};
    for (int g = 0; g < 5; ++g)
        if (flags & kGroupBits[g]) PutGroup(out, values[g], format.Axes[g], format.Compressed[g], g == 1 || g == 4);
}

std::optional<RoomSyncStateMessage::Header> RoomSyncStateMessage::ReadHeader(const std::uint8_t* data,
                                                                              std::size_t size) {
    Cursor in(data, size);
    Header h;
    if (!in.U8(h.Flags) || !in.U32(h.SyncIndex) || !in.F32(h.OwnerTime)) return std::nullopt;
    return h;
}

bool RoomSyncStateMessage::Read(const std::uint8_t* data, std::size_t size, const Format& format,
                                const Fallback& fallback, SyncState& out, Header* header) {
    Cursor in(data, size);
    Header h;
    if (!in.U8(h.Flags) || !in.U32(h.SyncIndex) || !in.F32(h.OwnerTime)) return false;
    if (!std::isfinite(h.OwnerTime)) return false;
    out.atPositionalRest = (h.Flags & kAtPositionalRest) != 0;
    out.atRotationalRest = (h.Flags & kAtRotationalRest) != 0;
    out.ownerTime = h.OwnerTime;
    Vector3 values[5] = {out.position, Vector3(), out.scale, Vector3(), Vector3()};
    const Vector3 fallbacks[5] = {fallback.Position, Vector3(), fallback.Scale, fallback.Velocity,
                                  fallback.AngularVelocity};
    for (int g = 0; g < 5; ++g) {
        if (h.Flags & kGroupBits[g]) {
            if (!ReadGroup(in, values[g], format.Axes[g], format.Compressed[g], g == 1 || g == 4)) return false;
            if (!Finite(values[g])) return false;
        } else {
            values[g] = fallbacks[g];
        }
    }
    out.position = values[0];
    out.rotation = (h.Flags & kRotation) ? Quaternion::Euler(values[1]) : fallback.Rotation;
    out.scale = values[2];
    out.velocity = values[3];
    out.angularVelocity = values[4];
    if (header) *header = h;
    return true;
}

NetBytes RoomSyncStateMessage::Frame(const NetBytes& message) {
    NetBytes out;
    out.reserve(message.size() + 2);
    out.push_back(static_cast<std::uint8_t>(message.size()));
    out.push_back(static_cast<std::uint8_t>(message.size() >> 8));
    out.insert(out.end(), message.begin(), message.end());
    return out;
}

std::optional<std::pair<const std::uint8_t*, std::size_t>> RoomSyncStateMessage::Unframe(const NetBytes& framed) {
    if (framed.size() < 2) return std::nullopt;
    const std::size_t length = framed[0] | (framed[1] << 8);
    if (framed.size() - 2 < length) return std::nullopt;
    return std::make_pair(framed.data() + 2, length);
}
