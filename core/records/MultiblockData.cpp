#include "core/records/MultiblockData.h"

#include "core/MsgPackForms.h"
#include "engine/math/FloatText.h"

using namespace MsgPackForms;

namespace {

void PackBearing(Packer& p, const BearingData& b) {
    p.pack_map(13);
    Key(p, "_type"); Str(p, "BearingData");
    Key(p, "BlockIndex"); p.pack_int32(b.BlockIndex);
    Key(p, "Side"); p.pack_int32(static_cast<int32_t>(b.Side));
    Key(p, "Index"); p.pack_int32(b.Index);
    Key(p, "RotationWay"); p.pack_int32(b.RotationWay);
    Key(p, "IsNeutral"); p.pack(b.IsNeutral);
    Key(p, "IsControlledBySeat"); p.pack(b.IsControlledBySeat);
    Key(p, "IsControlledByEngine"); p.pack(b.IsControlledByEngine);
    Key(p, "IsControlledByController"); p.pack(b.IsControlledByController);
    Key(p, "RelativePosition"); Vec3(p, b.RelativePosition);
    Key(p, "RelativeRotation"); Quat(p, b.RelativeRotation);
    Key(p, "Guid"); Str(p, b.Guid);
    Key(p, "Color"); Col(p, b.Color);
}

void PackDecoration(Packer& p, const DecorationData& d) {
    p.pack_map(6);
    Key(p, "_type"); Str(p, "DecorationData");
    Key(p, "ItemType"); p.pack_int32(static_cast<int32_t>(d.ItemType));
    Key(p, "Guid"); Str(p, d.Guid);
    Key(p, "Color"); Col(p, d.Color);
    Key(p, "RelativePosition"); Vec3(p, d.RelativePosition);
    Key(p, "RelativeRotation"); Quat(p, d.RelativeRotation);
}

struct Reader {
    std::string error;
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    // Each Read* leaves `out` unchanged when the key is absent and fails on a present bad value.
    bool Str(const msgpack::object& m, const char* key, std::string& out) {
        const auto* v = Find(m, key);
        if (!v) return true;
        auto s = ReadStr(*v);
        if (!s) return Fail(std::string("bad text in ") + key);
        out = std::move(*s);
        return true;
    }
    bool Bool(const msgpack::object& m, const char* key, bool& out) {
        const auto* v = Find(m, key);
        if (!v) return true;
        auto b = ReadBool(*v);
        if (!b) return Fail(std::string("bad flag in ") + key);
        out = *b;
        return true;
    }
    bool Int(const msgpack::object& m, const char* key, int32_t& out) {
        const auto* v = Find(m, key);
        if (!v) return true;
        auto i = ReadInt(*v);
        if (!i || *i < INT32_MIN || *i > INT32_MAX) return Fail(std::string("bad integer in ") + key);
        out = static_cast<int32_t>(*i);
        return true;
    }
    bool Kind(const msgpack::object& m, const char* key, ItemType& out) {
        const auto* v = Find(m, key);
        if (!v) return true;
        auto i = ReadInt(*v);
        auto kind = i ? ItemTypeFromInt(*i) : std::nullopt;
        if (!kind) return Fail(std::string("unknown item kind in ") + key);
        out = *kind;
        return true;
    }
    bool Side(const msgpack::object& m, const char* key, BlockSide& out) {
        const auto* v = Find(m, key);
        if (!v) return true;
        auto i = ReadInt(*v);
        if (!i || !IsValidBlockSide(*i)) return Fail(std::string("bad side in ") + key);
        out = static_cast<BlockSide>(*i);
        return true;
    }
    bool Vec(const msgpack::object& m, const char* key, Vector3& out) {
        const auto* v = Find(m, key);
        if (!v) return true;
        auto r = ReadVec3(*v);
        if (!r) return Fail(std::string("bad vector in ") + key);
        out = *r;
        return true;
    }
    bool Rot(const msgpack::object& m, const char* key, Quaternion& out) {
        const auto* v = Find(m, key);
        if (!v) return true;
        auto r = ReadQuat(*v);
        if (!r) return Fail(std::string("bad rotation in ") + key);
        out = *r;
        return true;
    }
    bool Col(const msgpack::object& m, const char* key, Color& out) {
        const auto* v = Find(m, key);
        if (!v) return true;
        auto r = ReadCol(*v);
        if (!r) return Fail(std::string("bad colour in ") + key);
        out = *r;
        return true;
    }
    template <class T, class F>
    bool List(const msgpack::object& m, const char* key, std::vector<T>& out, F&& readOne) {
        const auto* v = Find(m, key);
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

    bool Bearing(const msgpack::object& m, BearingData& b) {
        if (!HasType(m, "BearingData")) return Fail("not a BearingData");
        return Int(m, "BlockIndex", b.BlockIndex) && Side(m, "Side", b.Side) && Int(m, "Index", b.Index) &&
               Int(m, "RotationWay", b.RotationWay) && Bool(m, "IsNeutral", b.IsNeutral) &&
               Bool(m, "IsControlledBySeat", b.IsControlledBySeat) &&
               Bool(m, "IsControlledByEngine", b.IsControlledByEngine) &&
               Bool(m, "IsControlledByController", b.IsControlledByController) &&
               Vec(m, "RelativePosition", b.RelativePosition) && Rot(m, "RelativeRotation", b.RelativeRotation) &&
               Str(m, "Guid", b.Guid) && Col(m, "Color", b.Color);
    }
    bool Decoration(const msgpack::object& m, DecorationData& d) {
        if (!HasType(m, "DecorationData")) return Fail("not a DecorationData");
        return Kind(m, "ItemType", d.ItemType) && Str(m, "Guid", d.Guid) && Col(m, "Color", d.Color) &&
               Vec(m, "RelativePosition", d.RelativePosition) && Rot(m, "RelativeRotation", d.RelativeRotation);
    }
};

}  // namespace

std::vector<uint8_t> MultiblockData::Serialize(const MultiblockData& d) {
    msgpack::sbuffer buffer;
    Packer p(buffer);
    p.pack_map(14);
    Key(p, "_type"); Str(p, kTypeName);
    Key(p, "Guid"); Str(p, d.Guid);
    Key(p, "ItemType"); p.pack_int32(static_cast<int32_t>(d.ItemType));
    Key(p, "RelativePosition"); Vec3(p, d.RelativePosition);
    Key(p, "RelativeRotation"); Quat(p, d.RelativeRotation);
    Key(p, "Grounded"); p.pack(d.Grounded);
    Key(p, "ConnectionGuids"); StrList(p, d.ConnectionGuids);
    Key(p, "moduuid"); Str(p, d.moduuid);
    Key(p, "modname"); Str(p, d.modname);
    Key(p, "modinfo"); Str(p, d.modinfo);
    Key(p, "Colors");
    p.pack_array(static_cast<uint32_t>(d.Colors.size()));
    for (const Color& c : d.Colors) MsgPackForms::Col(p, c);
    Key(p, "Bearings");
    p.pack_array(static_cast<uint32_t>(d.Bearings.size()));
    for (const BearingData& b : d.Bearings) PackBearing(p, b);
    Key(p, "Extra"); Str(p, d.Extra);
    Key(p, "Decorations");
    p.pack_array(static_cast<uint32_t>(d.Decorations.size()));
    for (const DecorationData& dec : d.Decorations) PackDecoration(p, dec);
    const auto* data = reinterpret_cast<const uint8_t*>(buffer.data());
    return std::vector<uint8_t>(data, data + buffer.size());
}

std::optional<MultiblockData> MultiblockData::Deserialize(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<MultiblockData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    msgpack::object_handle handle;
    try {
        // The unpacker's limits keep a hostile length field from allocating without bound.
        handle = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), nullptr, nullptr,
                                 msgpack::unpack_limit(kMaxList, kMaxList, kMaxText, kMaxText, kMaxList, 16));
    } catch (const std::exception& e) {
        return fail(std::string("not MessagePack: ") + e.what());
    }
    const msgpack::object& m = handle.get();
    if (!HasType(m, kTypeName)) return fail("not a MultiblockData record");
    MultiblockData d;
    Reader r;
    const bool ok =
        r.Str(m, "Guid", d.Guid) && r.Kind(m, "ItemType", d.ItemType) &&
        r.Vec(m, "RelativePosition", d.RelativePosition) && r.Rot(m, "RelativeRotation", d.RelativeRotation) &&
        r.Bool(m, "Grounded", d.Grounded) &&
        r.List(m, "ConnectionGuids", d.ConnectionGuids,
               [&](const msgpack::object& o, std::string& s) {
                   auto t = ReadStr(o);
                   if (!t) return r.Fail("bad text in ConnectionGuids");
                   s = std::move(*t);
                   return true;
               }) &&
        r.Str(m, "moduuid", d.moduuid) && r.Str(m, "modname", d.modname) && r.Str(m, "modinfo", d.modinfo) &&
        r.List(m, "Colors", d.Colors,
               [&](const msgpack::object& o, Color& c) {
                   auto t = ReadCol(o);
                   if (!t) return r.Fail("bad colour in Colors");
                   c = *t;
                   return true;
               }) &&
        r.List(m, "Bearings", d.Bearings, [&](const msgpack::object& o, BearingData& b) { return r.Bearing(o, b); }) &&
        r.Str(m, "Extra", d.Extra) &&
        r.List(m, "Decorations", d.Decorations,
               [&](const msgpack::object& o, DecorationData& dec) { return r.Decoration(o, dec); });
    if (!ok) return fail(r.error);
    return d;
}

std::string MultiblockData::ToString() const {
    auto vec = [](const Vector3& v) {
        return "(" + FloatText::General(v.x, 3) + ", " + FloatText::General(v.y, 3) + ", " +
               FloatText::General(v.z, 3) + ")";
    };
    const std::string rot = "(" + FloatText::General(RelativeRotation.x, 5) + ", " +
                            FloatText::General(RelativeRotation.y, 5) + ", " +
                            FloatText::General(RelativeRotation.z, 5) + ", " +
                            FloatText::General(RelativeRotation.w, 5) + ")";
    return "mblock guid " + Guid + "\nitemtype " + std::string(ItemTypeName(ItemType)) + "\npos " +
           vec(RelativePosition) + "\nrot " + rot + "\ngrounded " + (Grounded ? "True" : "False") +
           "\ncolorlen " + std::to_string(Colors.size()) + "\nconnectionscount " +
           std::to_string(ConnectionGuids.size()) + "\nmoduuid " + moduuid + "\nmodname " + modname +
           "\nmodinfo " + modinfo;
}
