#include "engine/net/CustomTypes.h"

#include <map>
#include <mutex>

namespace {
struct Entry {
    std::string typeName;
    CustomTypes::Encoder encode;
    CustomTypes::Decoder decode;
};
std::mutex gMutex;
std::map<std::uint8_t, Entry>& Table() {
    static std::map<std::uint8_t, Entry> table;
    return table;
}
}  // namespace

bool CustomTypes::RegisterRaw(std::uint8_t code, std::string typeName, Encoder encode, Decoder decode) {
    std::lock_guard lock(gMutex);
    auto& table = Table();
    for (const auto& [c, e] : table)
        if (e.typeName == typeName && c != code) return false;  // one code per type
    table[code] = Entry{std::move(typeName), std::move(encode), std::move(decode)};
    return true;
}

bool CustomTypes::IsRegistered(std::uint8_t code) {
    std::lock_guard lock(gMutex);
    return Table().contains(code);
}

void CustomTypes::Clear() {
    std::lock_guard lock(gMutex);
    Table().clear();
}

std::optional<std::uint8_t> CustomTypes::CodeOf(const std::string& typeName) {
    std::lock_guard lock(gMutex);
    for (const auto& [c, e] : Table())
        if (e.typeName == typeName) return c;
    return std::nullopt;
}

NetBytes CustomTypes::Encode(std::uint8_t code, const void* value) {
    Encoder encode;
    {
        std::lock_guard lock(gMutex);
        encode = Table().at(code).encode;
    }
    return encode(value);
}

bool CustomTypes::Decode(std::uint8_t code, const NetBytes& bytes, void* out) {
    Decoder decode;
    {
        std::lock_guard lock(gMutex);
        auto it = Table().find(code);
        if (it == Table().end()) return false;
        decode = it->second.decode;
    }
    return decode(bytes, out);
}
