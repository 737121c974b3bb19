/*
 * Turns JSON text into a checked, ordered list of character entries and answers lookups by id.
 * Parse accepts a text whole or not at all: the first bad entry discards the ones already read.
 * The built-in text goes through the same checks on first use, and Find and IsListed then scan
 * that one stored list.
 */
#include "player/characters/CharacterCatalogue.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Debug.h"
#include "player/PlayerData.h"

namespace {

bool HexColor(const nlohmann::json& v, Color& out) {
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    if (s.size() != 7 || s[0] != '#') return false;
    unsigned value = 0;
    for (size_t i = 1; i < 7; ++i) {
        const char c = s[i];
        const int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0) return false;
        value = value * 16 + static_cast<unsigned>(d);
    }
    // "#ff8000" leaves 0xff8000 in value, whose bytes 255, 128 and 0 become about 1.0, 0.5 and
    // 0.0.
    out = Color(((value >> 16) & 255) / 255.0f, ((value >> 8) & 255) / 255.0f, (value & 255) / 255.0f, 1.0f);
    return true;
}

// Ids name resources: letters, digits and '-' only, so no id can reach outside "characters/".
bool SafeId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

}  // namespace

std::vector<CharacterEntry> CharacterCatalogue::Parse(std::string_view json, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value, which the check below
    // turns into an error.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    const auto list = doc.is_object() ? doc.find("characters") : doc.end();
    if (doc.is_discarded() || !doc.is_object() || list == doc.end() || !list->is_array()) {
        error = "no \"characters\" list";
        return {};
    }
    std::vector<CharacterEntry> out;
    for (const auto& item : *list) {
        CharacterEntry e;
        const auto id = item.is_object() ? item.find("id") : item.end();
        if (!item.is_object() || id == item.end() || !id->is_string() || !SafeId(id->get<std::string>())) {
            // Each earlier item was appended, so the size of out is this item's zero-based
            // position.
            error = "character " + std::to_string(out.size()) + " has no valid id";
            return {};
        }
        e.Id = id->get<std::string>();
        if (const auto n = item.find("name"); n != item.end() && n->is_string()) e.Name = n->get<std::string>();
        // A missing key yields a null value, which HexColor rejects, so these three colours are
        // required.
        if (!HexColor(item.value("shirt", nlohmann::json()), e.Shirt) ||
            !HexColor(item.value("trousers", nlohmann::json()), e.Trousers) ||
            !HexColor(item.value("skin", nlohmann::json()), e.Skin)) {
            error = "character " + e.Id + " has a bad colour";
            return {};
        }
        // The helmet is optional: a missing or unreadable colour means none, not an error.
        e.HasHelmet = HexColor(item.value("helmet", nlohmann::json()), e.Helmet);
        for (const CharacterEntry& seen : out) {
            if (seen.Id == e.Id) {
                error = "character " + e.Id + " is listed twice";
                return {};
            }
        }
        out.push_back(std::move(e));
    }
    if (out.empty()) error = "the character list is empty";
    return out;
}

const std::vector<CharacterEntry>& CharacterCatalogue::Entries() {
    // Built once, on the first call, and constant afterwards, so the pointers Find returns stay
    // valid until the program's static objects are destroyed.
    static const std::vector<CharacterEntry> entries = [] {
        std::string error;
        std::vector<CharacterEntry> list = Parse(PlayerData::Characters, error);
        if (list.empty()) Debug::LogError("built-in characters: " + error);
        return list;
    }();
    return entries;
}

const CharacterEntry* CharacterCatalogue::Find(std::string_view id) {
    for (const CharacterEntry& e : Entries())
        if (e.Id == id) return &e;
    return nullptr;
}

bool CharacterCatalogue::IsListed(std::string_view id) { return Find(id) != nullptr; }
