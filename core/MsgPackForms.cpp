/*
 * Writes and reads the MessagePack forms of vectors, rotations, colours, texts and text lists, and
 * the "_type" entry that marks a record. The packers append to the caller's buffer, and the float
 * maps use the same name tables for writing and reading. Readers take unpacked objects and return
 * none for a wrong type or an unacceptable value, which MapReader turns into an error naming the
 * field. Keys may come in any order apart from "_type", which must be first.
 */
#include "core/MsgPackForms.h"

#include "engine/platform/Utf8.h"

namespace MsgPackForms {

namespace {

// A map of float32 fields in the order of `names`.
template <size_t N>
void PackFloats(Packer& p, const char* const (&names)[N], const float (&values)[N]) {
    // The header promises N pairs, so exactly N keys and values must follow. Both arrays share N,
    // so a surplus value does not compile.
    p.pack_map(static_cast<uint32_t>(N));
    for (size_t i = 0; i < N; ++i) {
        Key(p, names[i]);
        F32(p, values[i]);
    }
}

constexpr const char* kVecNames[3] = {"x", "y", "z"};
constexpr const char* kQuatNames[4] = {"x", "y", "z", "w"};
constexpr const char* kColNames[4] = {"r", "g", "b", "a"};

}  // namespace

void Vec3(Packer& p, const Vector3& v) { PackFloats(p, kVecNames, {v.x, v.y, v.z}); }
void Quat(Packer& p, const Quaternion& q) { PackFloats(p, kQuatNames, {q.x, q.y, q.z, q.w}); }
void Col(Packer& p, const Color& c) { PackFloats(p, kColNames, {c.r, c.g, c.b, c.a}); }

void StrList(Packer& p, const std::vector<std::string>& list) {
    p.pack_array(static_cast<uint32_t>(list.size()));
    for (const auto& s : list) Str(p, s);
}

std::vector<uint8_t> Bytes(const msgpack::sbuffer& buffer) {
    const auto* data = reinterpret_cast<const uint8_t*>(buffer.data());
    return std::vector<uint8_t>(data, data + buffer.size());
}

const msgpack::object* Find(const msgpack::object& map, std::string_view key) {
    if (map.type != msgpack::type::MAP) return nullptr;
    // With a duplicated key the first one wins. The returned pointer lies inside the unpacked
    // object and is valid only as long as that object's storage.
    for (uint32_t i = 0; i < map.via.map.size; ++i) {
        const msgpack::object& k = map.via.map.ptr[i].key;
        if (k.type == msgpack::type::STR && std::string_view(k.via.str.ptr, k.via.str.size) == key)
            return &map.via.map.ptr[i].val;
    }
    return nullptr;
}

std::optional<std::string> ReadStr(const msgpack::object& o) {
    if (o.type == msgpack::type::NIL) return std::string();
    if (o.type != msgpack::type::STR || o.via.str.size > kMaxText) return std::nullopt;
    // Peers' texts end up in saves and on screen: only well-formed UTF-8 gets in.
    const std::string_view text(o.via.str.ptr, o.via.str.size);
    if (!Utf8::IsValid(text)) return std::nullopt;
    return std::string(text);
}

std::optional<float> ReadF32(const msgpack::object& o) {
    double v = 0;
    switch (o.type) {
        case msgpack::type::FLOAT32:
        case msgpack::type::FLOAT64: v = o.via.f64; break;
        // Integers are accepted too, because a packer may write a whole-number float as an
        // integer.
        case msgpack::type::POSITIVE_INTEGER: v = static_cast<double>(o.via.u64); break;
        case msgpack::type::NEGATIVE_INTEGER: v = static_cast<double>(o.via.i64); break;
        default: return std::nullopt;
    }
    // Finiteness is tested after narrowing: 1e300 is a finite double but fits no finite float, so
    // it is refused along with NaN and infinity.
    const float f = static_cast<float>(v);
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

std::optional<int64_t> ReadInt(const msgpack::object& o) {
    if (o.type == msgpack::type::POSITIVE_INTEGER) {
        // A larger value does not fit the signed result: 2^63 would come out negative.
        if (o.via.u64 > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(o.via.u64);
    }
    if (o.type == msgpack::type::NEGATIVE_INTEGER) return o.via.i64;
    return std::nullopt;
}

std::optional<bool> ReadBool(const msgpack::object& o) {
    if (o.type != msgpack::type::BOOLEAN) return std::nullopt;
    return o.via.boolean;
}

namespace {

template <size_t N>
bool ReadFloats(const msgpack::object& o, const char* const (&names)[N], float (&out)[N]) {
    if (o.type != msgpack::type::MAP) return false;
    // All N fields must be present and readable; extra keys are ignored. On failure the output may
    // be partly filled, so the callers discard it.
    for (size_t i = 0; i < N; ++i) {
        const msgpack::object* v = Find(o, names[i]);
        if (!v) return false;
        const auto f = ReadF32(*v);
        if (!f) return false;
        out[i] = *f;
    }
    return true;
}

}  // namespace

std::optional<Vector3> ReadVec3(const msgpack::object& o) {
    float v[3];
    if (!ReadFloats(o, kVecNames, v)) return std::nullopt;
    return Vector3(v[0], v[1], v[2]);
}

std::optional<Quaternion> ReadQuat(const msgpack::object& o) {
    float v[4];
    if (!ReadFloats(o, kQuatNames, v)) return std::nullopt;
    Quaternion q;
    q.x = v[0];
    q.y = v[1];
    q.z = v[2];
    q.w = v[3];
    return q;
}

std::optional<Color> ReadCol(const msgpack::object& o) {
    float v[4];
    if (!ReadFloats(o, kColNames, v)) return std::nullopt;
    return Color(v[0], v[1], v[2], v[3]);
}

std::optional<std::vector<std::string>> ReadStrList(const msgpack::object& o) {
    std::vector<std::string> out;
    if (o.type == msgpack::type::NIL) return out;
    if (o.type != msgpack::type::ARRAY || o.via.array.size > kMaxList) return std::nullopt;
    out.reserve(o.via.array.size);
    for (uint32_t i = 0; i < o.via.array.size; ++i) {
        // One bad item refuses the whole list. A nil item becomes an empty text, so the later
        // items keep their positions.
        auto s = ReadStr(o.via.array.ptr[i]);
        if (!s) return std::nullopt;
        out.push_back(std::move(*s));
    }
    return out;
}

bool HasType(const msgpack::object& map, std::string_view type) {
    if (map.type != msgpack::type::MAP || map.via.map.size == 0) return false;
    // Only the first entry is looked at, so a writer has to call TypeEntry right after the map
    // header.
    const auto& first = map.via.map.ptr[0];
    if (first.key.type != msgpack::type::STR ||
        std::string_view(first.key.via.str.ptr, first.key.via.str.size) != "_type")
        return false;
    if (first.val.type != msgpack::type::STR) return false;
    std::string_view text(first.val.via.str.ptr, first.val.via.str.size);
    if (text == type) return true;
    // A matching prefix is not enough: for the type "Block", the text "BlockX" leaves "X", which
    // lacks the comma and fails, while "Block, " followed by kTypeModule passes.
    if (!text.starts_with(type)) return false;
    text.remove_prefix(type.size());
    return text.starts_with(", ") && text.substr(2) == kTypeModule;
}

void TypeEntry(Packer& p, std::string_view type) {
    Key(p, "_type");
    std::string text;
    text.reserve(type.size() + 2 + kTypeModule.size());
    text.append(type).append(", ").append(kTypeModule);
    Str(p, text);
}

}  // namespace MsgPackForms
