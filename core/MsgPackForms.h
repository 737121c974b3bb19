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
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
// A record's "_type" text names its type and the code module that defines it: "<Type>, <module>".
inline constexpr std::string_view kTypeModule = "BrickmorSandbox";
// The "_type" entry of a record map: key and "<type>, " + kTypeModule.
void TypeEntry(Packer& p, std::string_view type);
void Vec3(Packer& p, const Vector3& v);
void Quat(Packer& p, const Quaternion& q);
void Col(Packer& p, const Color& c);
void StrList(Packer& p, const std::vector<std::string>& list);
// The packed bytes of a finished record.
std::vector<uint8_t> Bytes(const msgpack::sbuffer& buffer);

// Reading side: every reader checks the object's type and gives none for a wrong one.
// Longest text a record field may carry (GUIDs, mod texts, extra JSON).
inline constexpr size_t kMaxText = 1 << 20;
inline constexpr size_t kMaxList = 1 << 16;

// The value under `key` of a map object, or null when absent.
const msgpack::object* Find(const msgpack::object& map, std::string_view key);
// Nil reads as "", a text longer than kMaxText or not UTF-8 as none.
std::optional<std::string> ReadStr(const msgpack::object& o);
std::optional<float> ReadF32(const msgpack::object& o);  // finite numbers only
std::optional<int64_t> ReadInt(const msgpack::object& o);
std::optional<bool> ReadBool(const msgpack::object& o);
std::optional<Vector3> ReadVec3(const msgpack::object& o);
std::optional<Quaternion> ReadQuat(const msgpack::object& o);
std::optional<Color> ReadCol(const msgpack::object& o);
std::optional<std::vector<std::string>> ReadStrList(const msgpack::object& o);
// The record's "_type" text names `type`: "<type>, " + kTypeModule, or the bare type name that
// earlier builds wrote. Another module does not resolve.
bool HasType(const msgpack::object& map, std::string_view type);

// Reads the fields of one record map, keeping the first error. Each field read leaves `out`
// unchanged when the key is absent and fails (false, with "<what> <key>") on a present bad value,
// so a record's reads chain with && and stop at the first bad field.
class MapReader {
public:
    explicit MapReader(const msgpack::object& map) : map_(map) {}

    const msgpack::object& map() const { return map_; }
    const std::string& error() const { return error_; }
    bool Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }

    // `read` turns a present value into std::optional<T>; none fails with `what` and the key.
    template <class T, class Read>
    bool Field(const char* key, T& out, Read&& read, const char* what) {
        const msgpack::object* v = Find(map_, key);
        if (!v) return true;
        std::optional<T> r = read(*v);
        if (!r) return Fail(std::string(what) + key);
        out = std::move(*r);
        return true;
    }

    bool Str(const char* key, std::string& out) { return Field(key, out, ReadStr, "bad text in "); }
    bool Bool(const char* key, bool& out) { return Field(key, out, ReadBool, "bad flag in "); }
    bool F32(const char* key, float& out) { return Field(key, out, ReadF32, "bad number in "); }
    bool Vec3(const char* key, Vector3& out) { return Field(key, out, ReadVec3, "bad vector in "); }
    bool Quat(const char* key, Quaternion& out) { return Field(key, out, ReadQuat, "bad rotation in "); }
    bool Col(const char* key, Color& out) { return Field(key, out, ReadCol, "bad colour in "); }
    // Any 32-bit integer.
    bool Int(const char* key, int32_t& out) {
        return Field(key, out, [](const msgpack::object& o) { return ReadIntIn<int32_t>(o, INT32_MIN, INT32_MAX); },
                     "bad integer in ");
    }
    // An integer in [lo, hi] into an integer or enum field.
    template <class T>
    bool InRange(const char* key, int64_t lo, int64_t hi, T& out) {
        return Field(key, out, [lo, hi](const msgpack::object& o) { return ReadIntIn<T>(o, lo, hi); }, "bad value in ");
    }

    // An array (nil: absent) whose items `readOne(item, T&)` reads, failing through this reader; a
    // present list replaces `out`.
    template <class T, class ReadOne>
    bool List(const char* key, std::vector<T>& out, ReadOne&& readOne) {
        const msgpack::object* v = Find(map_, key);
        if (!v || v->type == msgpack::type::NIL) return true;
        if (v->type != msgpack::type::ARRAY || v->via.array.size > kMaxList)
            return Fail(std::string("bad list in ") + key);
        out.clear();
        out.reserve(v->via.array.size);
        for (uint32_t i = 0; i < v->via.array.size; ++i) {
            T item{};
            if (!readOne(v->via.array.ptr[i], item)) return false;
            out.push_back(std::move(item));
        }
        return true;
    }
    // The same with a plain item reader; a bad item fails with `what` and the key.
    template <class T>
    bool List(const char* key, std::vector<T>& out, std::optional<T> (*read)(const msgpack::object&),
              const char* what) {
        return List(key, out, [&](const msgpack::object& o, T& item) {
            std::optional<T> r = read(o);
            if (!r) return Fail(std::string(what) + key);
            item = std::move(*r);
            return true;
        });
    }

    // A nested record of `type` under `key` (nil: absent); `readFields(MapReader&)` reads its map.
    template <class ReadFields>
    bool Record(const char* key, std::string_view type, ReadFields&& readFields) {
        const msgpack::object* v = Find(map_, key);
        if (!v || v->type == msgpack::type::NIL) return true;
        if (!HasType(*v, type)) return Fail("not a " + std::string(type) + " in " + key);
        return Nested(*v, readFields);
    }
    // A nested record of `type` that is `o` itself (a list item).
    template <class ReadFields>
    bool Record(const msgpack::object& o, std::string_view type, ReadFields&& readFields) {
        if (!HasType(o, type)) return Fail("not a " + std::string(type));
        return Nested(o, readFields);
    }

private:
    template <class T>
    static std::optional<T> ReadIntIn(const msgpack::object& o, int64_t lo, int64_t hi) {
        const std::optional<int64_t> i = ReadInt(o);
        if (!i || *i < lo || *i > hi) return std::nullopt;
        return static_cast<T>(*i);
    }
    template <class ReadFields>
    bool Nested(const msgpack::object& o, ReadFields& readFields) {
        MapReader inner(o);
        if (!readFields(inner)) return Fail(inner.error());
        return true;
    }

    const msgpack::object& map_;
    std::string error_;
};

// One record from `bytes`: unpacked within `limit` (so a hostile length field cannot allocate
// without bound), its "_type" checked against `type`, then a default T filled by
// `readFields(MapReader&, T&)`. None, with the first reason in `error`, on any failure.
template <class T, class ReadFields>
std::optional<T> DecodeRecord(std::span<const uint8_t> bytes, const msgpack::unpack_limit& limit,
                              std::string_view type, std::string* error, ReadFields&& readFields) {
    auto fail = [&](std::string why) -> std::optional<T> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    msgpack::object_handle handle;
    try {
        handle = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), nullptr, nullptr, limit);
    } catch (const std::exception& e) {
        return fail(std::string("not MessagePack: ") + e.what());
    }
    const msgpack::object& m = handle.get();
    if (!HasType(m, type)) return fail("not a " + std::string(type) + " record");
    T out;
    MapReader r(m);
    if (!readFields(r, out)) return fail(r.error());
    return out;
}

}  // namespace MsgPackForms
