#include "blocks/connections/ConnectionsData.h"

#include "core/MsgPackForms.h"

using namespace MsgPackForms;

std::vector<uint8_t> ConnectionsData::Serialize(const ConnectionsData& d) {
    msgpack::sbuffer buffer;
    Packer p(buffer);
    p.pack_map(2);
    Key(p, "_type"); Str(p, kTypeName);
    Key(p, "Data");
    p.pack_map(static_cast<uint32_t>(d.Data.size()));
    for (const auto& [guid, targets] : d.Data) {
        Str(p, guid);
        StrList(p, targets);
    }
    const auto* data = reinterpret_cast<const uint8_t*>(buffer.data());
    return std::vector<uint8_t>(data, data + buffer.size());
}

std::optional<ConnectionsData> ConnectionsData::Deserialize(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ConnectionsData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    msgpack::object_handle handle;
    try {
        handle = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), nullptr, nullptr,
                                 msgpack::unpack_limit(kMaxList, kMaxList, kMaxText, kMaxText, kMaxList, 8));
    } catch (const std::exception& e) {
        return fail(std::string("not MessagePack: ") + e.what());
    }
    const msgpack::object& m = handle.get();
    if (!HasType(m, kTypeName)) return fail("not a ConnectionsData record");
    ConnectionsData d;
    const msgpack::object* data = Find(m, "Data");
    if (!data || data->type == msgpack::type::NIL) return d;
    if (data->type != msgpack::type::MAP) return fail("bad map in Data");
    for (uint32_t i = 0; i < data->via.map.size; ++i) {
        auto key = ReadStr(data->via.map.ptr[i].key);
        if (!key) return fail("bad key in Data");
        std::vector<std::string> targets;
        const msgpack::object& v = data->via.map.ptr[i].val;
        if (v.type != msgpack::type::NIL) {
            auto list = ReadStrList(v);
            if (!list) return fail("bad list in Data");
            targets = std::move(*list);
        }
        d.Data[*key] = std::move(targets);
    }
    return d;
}
