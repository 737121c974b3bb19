/*
 * Turns a placed item into one MessagePack map and back, and renders it as log text. Serialize
 * writes the outer map and hands each bearing and decoration to a pack helper, which writes a
 * nested map tagged with its own type name. Deserialize mirrors this through MapReader, reading
 * fields by name and passing nested maps to the matching read helper. A field therefore needs the
 * same key text in its pack and read code.
 */
#include "core/records/MultiblockData.h"

#include "core/MsgPackForms.h"
#include "engine/math/FloatText.h"

using namespace MsgPackForms;

namespace {

void PackBearing(Packer& p, const BearingData& b) {
    // The count is a promise to the unpacker: the type entry plus 12 fields make 13. A field added
    // without raising it would leave its key and value to be taken as whatever follows the map.
    p.pack_map(13);
    TypeEntry(p, "BearingData");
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
    TypeEntry(p, "DecorationData");
    Key(p, "ItemType"); p.pack_int32(static_cast<int32_t>(d.ItemType));
    Key(p, "Guid"); Str(p, d.Guid);
    Key(p, "Color"); Col(p, d.Color);
    Key(p, "RelativePosition"); Vec3(p, d.RelativePosition);
    Key(p, "RelativeRotation"); Quat(p, d.RelativeRotation);
}

std::optional<BlockSide> ReadSide(const msgpack::object& o) {
    const auto i = ReadInt(o);
    // Range checked before the cast, so no BlockSide is formed from an invalid number; a value
    // that is no integer gives none as well.
    if (!i || !IsValidBlockSide(*i)) return std::nullopt;
    return static_cast<BlockSide>(*i);
}

std::optional<ItemType> ReadKind(const msgpack::object& o) {
    const auto i = ReadInt(o);
    // A value that is no integer and a number with no known item kind both end as none.
    return i ? ItemTypeFromInt(*i) : std::nullopt;
}

bool ReadBearing(MapReader& r, BearingData& b) {
    // The chain stops at the first reader that returns false, so later fields keep their values
    // while earlier ones may already be set.
    return r.Int("BlockIndex", b.BlockIndex) && r.Field("Side", b.Side, ReadSide, "bad side in ") &&
           r.Int("Index", b.Index) && r.Int("RotationWay", b.RotationWay) && r.Bool("IsNeutral", b.IsNeutral) &&
           r.Bool("IsControlledBySeat", b.IsControlledBySeat) &&
           r.Bool("IsControlledByEngine", b.IsControlledByEngine) &&
           r.Bool("IsControlledByController", b.IsControlledByController) &&
           r.Vec3("RelativePosition", b.RelativePosition) && r.Quat("RelativeRotation", b.RelativeRotation) &&
           r.Str("Guid", b.Guid) && r.Col("Color", b.Color);
}

bool ReadDecoration(MapReader& r, DecorationData& d) {
    return r.Field("ItemType", d.ItemType, ReadKind, "unknown item kind in ") && r.Str("Guid", d.Guid) &&
           r.Col("Color", d.Color) && r.Vec3("RelativePosition", d.RelativePosition) &&
           r.Quat("RelativeRotation", d.RelativeRotation);
}

}  // namespace

std::vector<uint8_t> MultiblockData::Serialize(const MultiblockData& d) {
    msgpack::sbuffer buffer;
    Packer p(buffer);
    // The type entry plus 13 fields; Colors, Bearings and Decorations count as one entry each,
    // however many elements they hold.
    p.pack_map(14);
    TypeEntry(p, kTypeName);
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
    // An array states its length before its elements, so an empty list is still written, with
    // length 0.
    p.pack_array(static_cast<uint32_t>(d.Colors.size()));
    for (const Color& c : d.Colors) Col(p, c);
    Key(p, "Bearings");
    p.pack_array(static_cast<uint32_t>(d.Bearings.size()));
    for (const BearingData& b : d.Bearings) PackBearing(p, b);
    Key(p, "Extra"); Str(p, d.Extra);
    Key(p, "Decorations");
    p.pack_array(static_cast<uint32_t>(d.Decorations.size()));
    for (const DecorationData& dec : d.Decorations) PackDecoration(p, dec);
    return Bytes(buffer);
}

std::optional<MultiblockData> MultiblockData::Deserialize(std::span<const uint8_t> bytes, std::string* error) {
    // In order: arrays, maps, text, binary, extension data and nesting depth. A bearing's map sits
    // three levels down (record, list, bearing), well within 16.
    const msgpack::unpack_limit limit(kMaxList, kMaxList, kMaxText, kMaxText, kMaxList, 16);
    return DecodeRecord<MultiblockData>(bytes, limit, kTypeName, error, [](MapReader& r, MultiblockData& d) {
        return r.Str("Guid", d.Guid) && r.Field("ItemType", d.ItemType, ReadKind, "unknown item kind in ") &&
               r.Vec3("RelativePosition", d.RelativePosition) && r.Quat("RelativeRotation", d.RelativeRotation) &&
               r.Bool("Grounded", d.Grounded) &&
               r.List("ConnectionGuids", d.ConnectionGuids, ReadStr, "bad text in ") &&
               r.Str("moduuid", d.moduuid) && r.Str("modname", d.modname) && r.Str("modinfo", d.modinfo) &&
               r.List("Colors", d.Colors, ReadCol, "bad colour in ") &&
               r.List("Bearings", d.Bearings,
                      [&](const msgpack::object& o, BearingData& b) {
                          // Here in reads the nested map and r the outer one. They must not be
                          // swapped: Guid, for one, is a key in both, so the wrong reader would
                          // find the item's value.
                          return r.Record(o, "BearingData", [&](MapReader& in) { return ReadBearing(in, b); });
                      }) &&
               r.Str("Extra", d.Extra) &&
               r.List("Decorations", d.Decorations, [&](const msgpack::object& o, DecorationData& dec) {
                   return r.Record(o, "DecorationData", [&](MapReader& in) { return ReadDecoration(in, dec); });
               });
    });
}

// Colours and connections appear only as counts, and Bearings, Extra and Decorations are left out,
// so this text can't rebuild the record.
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
