/*
 * Turns a RootSummary into a MessagePack map and back, both ways naming the same keys and type
 * text, so a key changed in one must change in the other.
 */
#include "mods/RootSummary.h"

#include "core/MsgPackForms.h"

using namespace MsgPackForms;

std::vector<uint8_t> RootSummary::Serialize(const RootSummary& s) {
    msgpack::sbuffer buffer;
    Packer p(buffer);
    // Counts the type entry plus the three fields; it must match the entries packed below.
    p.pack_map(4);
    TypeEntry(p, kTypeName);
    Key(p, "Id");
    p.pack_int32(s.Id);
    Key(p, "Guid");
    Str(p, s.Guid);
    Key(p, "Hash");
    p.pack_int32(s.Hash);
    return Bytes(buffer);
}

std::optional<RootSummary> RootSummary::Deserialize(std::span<const uint8_t> bytes, std::string* error) {
    const msgpack::unpack_limit limit(16, 16, kMaxText, kMaxText, 16, 4);
    return DecodeRecord<RootSummary>(bytes, limit, kTypeName, error, [](MapReader& r, RootSummary& s) {
        return r.Int("Id", s.Id) && r.Str("Guid", s.Guid) && r.Int("Hash", s.Hash);
    });
}
