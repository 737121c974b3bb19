#pragma once

#include <bit>
#include <cstdint>

#include "core/MsgPackForms.h"

namespace detail {

// Always a MessagePack float32 (0xca). The packer's pack_float writes whole-number floats as
// integers, which a reader expecting our float fields must not see.
inline void WriteF32(msgpack::sbuffer& out, float v) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    const char bytes[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                           static_cast<char>(bits >> 8), static_cast<char>(bits)};
    out.write(bytes, sizeof bytes);
}

inline void WriteVec3(MsgPackForms::Packer& p, msgpack::sbuffer& out, const Vector3& v) {
    p.pack_map(3);
    MsgPackForms::Key(p, "x"); WriteF32(out, v.x);
    MsgPackForms::Key(p, "y"); WriteF32(out, v.y);
    MsgPackForms::Key(p, "z"); WriteF32(out, v.z);
}

inline void WriteQuat(MsgPackForms::Packer& p, msgpack::sbuffer& out, const Quaternion& q) {
    p.pack_map(4);
    MsgPackForms::Key(p, "x"); WriteF32(out, q.x);
    MsgPackForms::Key(p, "y"); WriteF32(out, q.y);
    MsgPackForms::Key(p, "z"); WriteF32(out, q.z);
    MsgPackForms::Key(p, "w"); WriteF32(out, q.w);
}

}  // namespace detail
