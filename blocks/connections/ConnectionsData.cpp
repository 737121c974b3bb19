/*
 * Writes the registry's links as a MessagePack map and reads such a map back. Both directions
 * share the type text and the "Data" key, so a change to either side must be matched in the other.
 */
#include "blocks/connections/ConnectionsData.h"

#include "core/MsgPackForms.h"

using namespace MsgPackForms;

std::vector<uint8_t> ConnectionsData::Serialize(const ConnectionsData& d) {
    msgpack::sbuffer buffer;
    Packer p(buffer);
    // MessagePack states a map's size before its contents, so the 2 must match the entries written
    // next: the type text and Data.
    p.pack_map(2);
    TypeEntry(p, kTypeName);
    Key(p, "Data");
    p.pack_map(static_cast<uint32_t>(d.Data.size()));
    for (const auto& [guid, targets] : d.Data) {
        Str(p, guid);
        StrList(p, targets);
    }
    return Bytes(buffer);
}

std::optional<ConnectionsData> ConnectionsData::Deserialize(std::span<const uint8_t> bytes, std::string* error) {
    const msgpack::unpack_limit limit(kMaxList, kMaxList, kMaxText, kMaxText, kMaxList, 8);
    return DecodeRecord<ConnectionsData>(bytes, limit, kTypeName, error, [](MapReader& r, ConnectionsData& d) {
        const msgpack::object* data = Find(r.map(), "Data");
        // A record without Data, or with nil there, is accepted and yields no points.
        if (!data || data->type == msgpack::type::NIL) return true;
        if (data->type != msgpack::type::MAP) return r.Fail("bad map in Data");
        for (uint32_t i = 0; i < data->via.map.size; ++i) {
            auto key = ReadStr(data->via.map.ptr[i].key);
            if (!key) return r.Fail("bad key in Data");
            // A nil list is no targets (ReadStrList reads it as empty).
            auto targets = ReadStrList(data->via.map.ptr[i].val);
            if (!targets) return r.Fail("bad list in Data");
            // If a GUID text occurs twice, the later list replaces the earlier one.
            d.Data[*key] = std::move(*targets);
        }
        return true;
    });
}
