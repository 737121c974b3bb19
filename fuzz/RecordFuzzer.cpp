// The MessagePack records peers send: the first byte picks 'M' (a placed item), 'J' (a Root's joint) or
// 'C' (the signal links), the rest is the record. A refusal says why; an accepted record's texts are
// UTF-8, and what our writer makes of it reads back to a record it writes byte for byte the same.
#include <cstdint>
#include <span>
#include <string>

#include "FuzzCheck.h"
#include "blocks/connections/ConnectionsData.h"
#include "core/bearings/JointData.h"
#include "core/records/MultiblockData.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Utf8.h"

namespace {

template <class R, class Texts>
void Check(std::span<const uint8_t> bytes, Texts&& texts) {
    std::string error;
    const std::optional<R> read = R::Deserialize(bytes, &error);
    if (!read) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    texts(*read);
    const std::vector<uint8_t> written = R::Serialize(*read);
    const std::optional<R> back = R::Deserialize(written, &error);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(R::Serialize(*back) == written);
}

void Utf8Text(const std::string& s) { FUZZ_CHECK(Utf8::IsValid(s)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Debug::SetStderrEnabled(false);
    if (size == 0) return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    const char kind = data[0] == 'M' || data[0] == 'J' || data[0] == 'C' ? char(data[0]) : "MJC"[data[0] % 3];
    switch (kind) {
        case 'M':
            Check<MultiblockData>(bytes, [](const MultiblockData& d) {
                for (const std::string* s : {&d.Guid, &d.moduuid, &d.modname, &d.modinfo, &d.Extra}) Utf8Text(*s);
                for (const auto& g : d.ConnectionGuids) Utf8Text(g);
            });
            break;
        case 'J':
            Check<JointData>(bytes, [](const JointData& d) {
                Utf8Text(d.ConnectedRigidbodyRootGuid);
                Utf8Text(d.MultiblockGuid);
            });
            break;
        default:
            Check<ConnectionsData>(bytes, [](const ConnectionsData& d) {
                for (const auto& [from, to] : d.Data) {
                    Utf8Text(from);
                    for (const auto& t : to) Utf8Text(t);
                }
            });
            break;
    }
    return 0;
}
