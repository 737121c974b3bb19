#pragma once

// The MessagePack forms of our records: maps keyed by field name, floats as float32,
// vectors {x,y,z}, quaternions {x,y,z,w}, colours {r,g,b,a}.
#ifndef MSGPACK_NO_BOOST
#define MSGPACK_NO_BOOST
#endif
#include <msgpack.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace MsgPackForms {

using Packer = msgpack::packer<msgpack::sbuffer>;

inline void Key(Packer& p, std::string_view k) { p.pack_str(static_cast<uint32_t>(k.size())); p.pack_str_body(k.data(), static_cast<uint32_t>(k.size())); }
inline void Str(Packer& p, std::string_view s) { p.pack_str(static_cast<uint32_t>(s.size())); p.pack_str_body(s.data(), static_cast<uint32_t>(s.size())); }
// Always a float32 (0xca): the packer's pack_float writes whole-number floats as integers, which a
// reader of our float fields must never see. A body write appends the five bytes with no header.
inline void F32(Packer& p, float v) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    const char bytes[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                           static_cast<char>(bits >> 8), static_cast<char>(bits)};
    p.pack_bin_body(bytes, sizeof bytes);
}
void Vec3(Packer& p, const Vector3& v);
void Quat(Packer& p, const Quaternion& q);
void Col(Packer& p, const Color& c);
void StrList(Packer& p, const std::vector<std::string>& list);

// Reading side: every reader checks the object's type and gives none for a wrong one.
// Longest text a record field may carry (GUIDs, mod texts, extra JSON).
inline constexpr size_t kMaxText = 1 << 20;
inline constexpr size_t kMaxList = 1 << 16;

// The value under `key` of a map object, or null when absent.
const msgpack::object* Find(const msgpack::object& map, std::string_view key);
std::optional<std::string> ReadStr(const msgpack::object& o);
std::optional<float> ReadF32(const msgpack::object& o);  // finite numbers only
std::optional<int64_t> ReadInt(const msgpack::object& o);
std::optional<bool> ReadBool(const msgpack::object& o);
std::optional<Vector3> ReadVec3(const msgpack::object& o);
std::optional<Quaternion> ReadQuat(const msgpack::object& o);
std::optional<Color> ReadCol(const msgpack::object& o);
std::optional<std::vector<std::string>> ReadStrList(const msgpack::object& o);
// The record's "_type" text matches `type`.
bool HasType(const msgpack::object& map, std::string_view type);

}  // namespace MsgPackForms
