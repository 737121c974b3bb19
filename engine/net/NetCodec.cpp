#include "engine/net/NetCodec.h"

#include <cmath>
#include <cstring>

#include "engine/net/CustomTypes.h"
#include "engine/net/detail/Msgpack.h"

namespace {

// Ext codes of the codec; never reused for anything else.
enum Ext : std::int8_t {
    kByte = 1,
    kShort = 2,
    kLong = 3,
    kIntArray = 4,
    kIntArrays = 5,
    kStringArray = 6,
    kVector3 = 7,
    kQuaternion = 8,
    kVector3Array = 9,
    kQuaternionArray = 10,
    kCustom = 11,
};

constexpr std::size_t kMaxContentBytes = 1u << 21;

using Packer = msgpack::packer<msgpack::sbuffer>;

void PutU32(NetBytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutF32(NetBytes& out, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutU32(out, bits);
}

struct Reader {
    const char* p;
    std::size_t left;
    bool U32(std::uint32_t& v) {
        if (left < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(p[i])) << (8 * i);
        p += 4;
        left -= 4;
        return true;
    }
    bool F32(float& f) {
        std::uint32_t bits;
        if (!U32(bits)) return false;
        std::memcpy(&f, &bits, 4);
        return true;
    }
};

void PackExt(Packer& pk, Ext type, const NetBytes& payload) {
    pk.pack_ext(static_cast<std::uint32_t>(payload.size()), type);
    pk.pack_ext_body(reinterpret_cast<const char*>(payload.data()), static_cast<std::uint32_t>(payload.size()));
}

void Pack(Packer& pk, msgpack::sbuffer& out, const NetValue& value);

struct PackVisitor {
    Packer& pk;
    msgpack::sbuffer& out;
    void operator()(std::monostate) { pk.pack_nil(); }
    void operator()(bool b) { b ? pk.pack_true() : pk.pack_false(); }
    void operator()(std::uint8_t b) { PackExt(pk, kByte, NetBytes{b}); }
    void operator()(std::int16_t s) {
        const auto u = static_cast<std::uint16_t>(s);
        PackExt(pk, kShort, NetBytes{std::uint8_t(u & 0xff), std::uint8_t(u >> 8)});
    }
    void operator()(std::int32_t i) { pk.pack_int32(i); }
    void operator()(std::int64_t l) {
        NetBytes b;
        const auto u = static_cast<std::uint64_t>(l);
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        PackExt(pk, kLong, b);
    }
    // msgpack-cxx packs whole-valued floats as integers; write the float forms by hand instead.
    void operator()(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        char raw[5] = {char(0xca), char(bits >> 24), char(bits >> 16), char(bits >> 8), char(bits)};
        out.write(raw, sizeof raw);
    }
    void operator()(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        char raw[9] = {char(0xcb)};
        for (int i = 0; i < 8; ++i) raw[1 + i] = char(bits >> (56 - 8 * i));
        out.write(raw, sizeof raw);
    }
    void operator()(const std::string& s) { pk.pack(s); }
    void operator()(const NetBytes& b) {
        pk.pack_bin(static_cast<std::uint32_t>(b.size()));
        pk.pack_bin_body(reinterpret_cast<const char*>(b.data()), static_cast<std::uint32_t>(b.size()));
    }
    void operator()(const NetIntArray& a) {
        NetBytes b;
        for (std::int32_t i : a) PutU32(b, static_cast<std::uint32_t>(i));
        PackExt(pk, kIntArray, b);
    }
    void operator()(const NetIntArrays& a) {
        NetBytes b;
        PutU32(b, static_cast<std::uint32_t>(a.size()));
        for (const auto& inner : a) {
            PutU32(b, static_cast<std::uint32_t>(inner.size()));
            for (std::int32_t i : inner) PutU32(b, static_cast<std::uint32_t>(i));
        }
        PackExt(pk, kIntArrays, b);
    }
    void operator()(const NetStringArray& a) {
        NetBytes b;
        PutU32(b, static_cast<std::uint32_t>(a.size()));
        for (const auto& s : a) {
            PutU32(b, static_cast<std::uint32_t>(s.size()));
            b.insert(b.end(), s.begin(), s.end());
        }
        PackExt(pk, kStringArray, b);
    }
    void operator()(const NetArray& a) {
        pk.pack_array(static_cast<std::uint32_t>(a.size()));
        for (const auto& e : a) Pack(pk, out, e);
    }
    void operator()(const NetMap& m) {
        pk.pack_map(static_cast<std::uint32_t>(m.size()));
        for (const auto& [k, e] : m) {
            pk.pack(k);
            Pack(pk, out, e);
        }
    }
    void operator()(const Vector3& v) {
        NetBytes b;
        PutF32(b, v.x), PutF32(b, v.y), PutF32(b, v.z);
        PackExt(pk, kVector3, b);
    }
    void operator()(const Quaternion& q) {
        NetBytes b;
        PutF32(b, q.x), PutF32(b, q.y), PutF32(b, q.z), PutF32(b, q.w);
        PackExt(pk, kQuaternion, b);
    }
    void operator()(const NetVector3Array& a) {
        NetBytes b;
        for (const auto& v : a) PutF32(b, v.x), PutF32(b, v.y), PutF32(b, v.z);
        PackExt(pk, kVector3Array, b);
    }
    void operator()(const NetQuaternionArray& a) {
        NetBytes b;
        for (const auto& q : a) PutF32(b, q.x), PutF32(b, q.y), PutF32(b, q.z), PutF32(b, q.w);
        PackExt(pk, kQuaternionArray, b);
    }
    void operator()(const NetCustom& c) {
        NetBytes b;
        b.reserve(c.bytes.size() + 1);
        b.push_back(c.code);
        b.insert(b.end(), c.bytes.begin(), c.bytes.end());
        PackExt(pk, kCustom, b);
    }
};

void Pack(Packer& pk, msgpack::sbuffer& out, const NetValue& value) { std::visit(PackVisitor{pk, out}, value.v); }

std::optional<NetValue> Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

std::optional<NetValue> FromExt(const msgpack::object_ext& ext, std::string* error) {
    Reader r{ext.data(), ext.size};
    switch (ext.type()) {
    case kByte:
        if (r.left != 1) return Fail(error, "bad byte");
        return NetValue(static_cast<std::uint8_t>(r.p[0]));
    case kShort:
        if (r.left != 2) return Fail(error, "bad short");
        return NetValue(static_cast<std::int16_t>(std::uint8_t(r.p[0]) | (std::uint16_t(std::uint8_t(r.p[1])) << 8)));
    case kLong: {
        if (r.left != 8) return Fail(error, "bad long");
        std::uint64_t u = 0;
        for (int i = 0; i < 8; ++i) u |= std::uint64_t(std::uint8_t(r.p[i])) << (8 * i);
        return NetValue(static_cast<std::int64_t>(u));
    }
    case kIntArray: {
        if (r.left % 4) return Fail(error, "bad int[]");
        NetIntArray a(r.left / 4);
        for (auto& i : a) {
            std::uint32_t u = 0;
            r.U32(u);
            i = static_cast<std::int32_t>(u);
        }
        return NetValue(std::move(a));
    }
    case kIntArrays: {
        std::uint32_t n;
        if (!r.U32(n) || n > r.left / 4) return Fail(error, "bad int[][]");
        NetIntArrays a(n);
        for (auto& inner : a) {
            std::uint32_t m;
            if (!r.U32(m) || m > r.left / 4) return Fail(error, "bad int[][]");
            inner.resize(m);
            for (auto& i : inner) {
                std::uint32_t u = 0;
                r.U32(u);
                i = static_cast<std::int32_t>(u);
            }
        }
        if (r.left) return Fail(error, "bad int[][]");
        return NetValue(std::move(a));
    }
    case kStringArray: {
        std::uint32_t n;
        if (!r.U32(n) || n > r.left / 4) return Fail(error, "bad string[]");
        NetStringArray a(n);
        for (auto& s : a) {
            std::uint32_t len;
            if (!r.U32(len) || len > r.left) return Fail(error, "bad string[]");
            s.assign(r.p, len);
            r.p += len;
            r.left -= len;
        }
        if (r.left) return Fail(error, "bad string[]");
        return NetValue(std::move(a));
    }
    case kVector3: {
        Vector3 v;
        if (r.left != 12) return Fail(error, "bad Vector3");
        r.F32(v.x), r.F32(v.y), r.F32(v.z);
        return NetValue(v);
    }
    case kQuaternion: {
        Quaternion q;
        if (r.left != 16) return Fail(error, "bad Quaternion");
        r.F32(q.x), r.F32(q.y), r.F32(q.z), r.F32(q.w);
        return NetValue(q);
    }
    case kVector3Array: {
        if (r.left % 12) return Fail(error, "bad Vector3[]");
        NetVector3Array a(r.left / 12);
        for (auto& v : a) r.F32(v.x), r.F32(v.y), r.F32(v.z);
        return NetValue(std::move(a));
    }
    case kQuaternionArray: {
        if (r.left % 16) return Fail(error, "bad Quaternion[]");
        NetQuaternionArray a(r.left / 16);
        for (auto& q : a) r.F32(q.x), r.F32(q.y), r.F32(q.z), r.F32(q.w);
        return NetValue(std::move(a));
    }
    case kCustom: {
        if (r.left < 1) return Fail(error, "bad custom type");
        NetCustom c;
        c.code = static_cast<std::uint8_t>(r.p[0]);
        if (!CustomTypes::IsRegistered(c.code)) return Fail(error, "unregistered custom type");
        c.bytes.assign(r.p + 1, r.p + r.left);
        return NetValue(std::move(c));
    }
    default:
        return Fail(error, "unknown ext type");
    }
}

}  // namespace

std::optional<NetValue> NetCodec::FromObject(const msgpack::object& o, std::string* error) {
    switch (o.type) {
    case msgpack::type::NIL:
        return NetValue();
    case msgpack::type::BOOLEAN:
        return NetValue(o.via.boolean);
    case msgpack::type::POSITIVE_INTEGER:
        if (o.via.u64 > 0x7fffffffull) return Fail(error, "int out of range");
        return NetValue(static_cast<std::int32_t>(o.via.u64));
    case msgpack::type::NEGATIVE_INTEGER:
        if (o.via.i64 < -0x80000000ll) return Fail(error, "int out of range");
        return NetValue(static_cast<std::int32_t>(o.via.i64));
    case msgpack::type::FLOAT32:
        return NetValue(static_cast<float>(o.via.f64));
    case msgpack::type::FLOAT64:
        return NetValue(o.via.f64);
    case msgpack::type::STR:
        return NetValue(std::string(o.via.str.ptr, o.via.str.size));
    case msgpack::type::BIN:
        return NetValue(NetBytes(o.via.bin.ptr, o.via.bin.ptr + o.via.bin.size));
    case msgpack::type::ARRAY: {
        NetArray a;
        a.reserve(o.via.array.size);
        for (std::uint32_t i = 0; i < o.via.array.size; ++i) {
            auto e = FromObject(o.via.array.ptr[i], error);
            if (!e) return std::nullopt;
            a.push_back(std::move(*e));
        }
        return NetValue(std::move(a));
    }
    case msgpack::type::MAP: {
        NetMap m;
        for (std::uint32_t i = 0; i < o.via.map.size; ++i) {
            const auto& kv = o.via.map.ptr[i];
            if (kv.key.type != msgpack::type::STR) return Fail(error, "map key is not a string");
            auto e = FromObject(kv.val, error);
            if (!e) return std::nullopt;
            m.insert_or_assign(std::string(kv.key.via.str.ptr, kv.key.via.str.size), std::move(*e));
        }
        return NetValue(std::move(m));
    }
    case msgpack::type::EXT:
        return FromExt(o.via.ext, error);
    }
    return Fail(error, "unknown type");
}

NetBytes NetCodec::Encode(const NetValue& value) {
    msgpack::sbuffer buffer;
    Packer pk(buffer);
    Pack(pk, buffer, value);
    return NetBytes(buffer.data(), buffer.data() + buffer.size());
}

std::optional<NetValue> NetCodec::Decode(const std::uint8_t* data, std::size_t size, std::string* error) {
    // FromObject copies everything out, so one zone a thread serves every call (nothing calls back in).
    thread_local msgpack::zone zone;
    msgpack::object object;
    if (!net_detail::UnpackOneIn(zone, data, size, object, kMaxContentBytes)) return Fail(error, "malformed content");
    return FromObject(object, error);
}

bool NetCodec::IsWellFormed(const std::uint8_t* data, std::size_t size) {
    // The relay checks every event's content: one zone a thread, kept between calls.
    thread_local msgpack::zone zone;
    msgpack::object object;
    return net_detail::UnpackOneIn(zone, data, size, object, kMaxContentBytes);
}
