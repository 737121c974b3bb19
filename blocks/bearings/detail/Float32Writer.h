#pragma once

#include "core/MsgPackForms.h"

namespace detail {

// The bearing records' call shape over the shared float32 writer of MsgPackForms.
inline void WriteF32(msgpack::sbuffer& out, float v) {
    MsgPackForms::Packer p(out);
    MsgPackForms::F32(p, v);
}
inline void WriteVec3(MsgPackForms::Packer& p, msgpack::sbuffer&, const Vector3& v) { MsgPackForms::Vec3(p, v); }
inline void WriteQuat(MsgPackForms::Packer& p, msgpack::sbuffer&, const Quaternion& q) { MsgPackForms::Quat(p, q); }

}  // namespace detail
