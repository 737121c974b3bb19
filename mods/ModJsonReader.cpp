/*
 * Turns the JSON text of mod and tool records into structs. Parse checks the size, parses the text
 * and hands the root object to a reader for the record's kind, which fills the fields through the
 * Read overloads. These helpers report bad input by throwing, and Parse catches it and gives
 * nullopt with the message, so a record comes out whole or not at all. ReadModJsonFile supplies
 * text under the same size limit.
 */
#include "mods/ModJsonReader.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <stdexcept>

#include "engine/platform/Files.h"

namespace {

using nlohmann::json;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is defined only for unsigned char values and EOF, so a negative char must be
        // cast first.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The member of that name in any case; null members count as absent.
const json* Member(const json& obj, std::string_view name) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        // The first match ends the search, even a null one. Members are walked in sorted key
        // order, so "Name" is found before "name". The pointer leads into `obj` and is good only
        // while that lives.
        if (SameIgnoringCase(it.key(), name)) return it->is_null() ? nullptr : &*it;
    }
    return nullptr;
}

// The overloads share one contract: an absent or null member leaves `out` as it was, so the
// default of the struct stands, and a wrong type throws with the member's name in the message.
void Read(const json& obj, std::string_view name, std::string& out) {
    if (const json* m = Member(obj, name)) {
        if (!m->is_string()) throw std::runtime_error(std::string(name) + " is not text");
        out = m->get<std::string>();
    }
}

void Read(const json& obj, std::string_view name, float& out) {
    if (const json* m = Member(obj, name)) {
        // Integers pass as well: both 2 and 2.0 are accepted for a float field.
        if (!m->is_number()) throw std::runtime_error(std::string(name) + " is not a number");
        const double v = m->get<double>();
        // Checked as a double, before the cast: 3.4e38 lies just under the largest float (about
        // 3.4028e38), so 1e39 is refused here instead of overflowing.
        if (!std::isfinite(v) || std::fabs(v) > 3.4e38) throw std::runtime_error(std::string(name) + " out of range");
        out = float(v);
    }
}

void Read(const json& obj, std::string_view name, int& out) {
    if (const json* m = Member(obj, name)) {
        // The parser keeps 3 and 3.0 as different kinds, so 3 is accepted and 3.0 is refused.
        if (!m->is_number_integer()) throw std::runtime_error(std::string(name) + " is not an integer");
        const auto v = m->get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) throw std::runtime_error(std::string(name) + " out of range");
        out = int(v);
    }
}

void RequireObject(const json& j, std::string_view what) {
    if (!j.is_object()) throw std::runtime_error(std::string(what) + " is not an object");
}

ConnectionModJson ReadConnection(const json& j) {
    RequireObject(j, "connection");
    ConnectionModJson c;
    Read(j, "color", c.color);
    Read(j, "connectionsLimit", c.connectionsLimit);
    Read(j, "type", c.type);
    // Each coordinate is read by itself: {"y": 1} sets y and leaves x and z at their defaults.
    if (const json* p = Member(j, "relativePosition")) {
        RequireObject(*p, "relativePosition");
        Read(*p, "x", c.relativePosition.x);
        Read(*p, "y", c.relativePosition.y);
        Read(*p, "z", c.relativePosition.z);
    }
    return c;
}

SimpleBlockModJson ReadBlock(const json& j) {
    RequireObject(j, "simple block");
    SimpleBlockModJson b;
    Read(j, "uuid", b.uuid);
    Read(j, "name", b.name);
    Read(j, "description", b.description);
    Read(j, "icon", b.icon);
    Read(j, "dif", b.dif);
    Read(j, "nor", b.nor);
    Read(j, "normScale", b.normScale);
    Read(j, "met", b.met);
    Read(j, "smoothness", b.smoothness);
    Read(j, "mesh", b.mesh);
    Read(j, "scale", b.scale);
    Read(j, "collider", b.collider);
    Read(j, "script", b.script);
    // Present even as null or [] counts as present: only absence keeps the block online.
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Member() cannot serve here because it reports a null as absent, and this list has to
        // tell the two apart.
        if (!SameIgnoringCase(it.key(), "connections")) continue;
        // Set before the value is looked at: null and [] both give an empty list that is present,
        // while a block without the member keeps an unset optional.
        b.connections.emplace();
        if (it->is_null()) break;
        if (!it->is_array()) throw std::runtime_error("connections is not a list");
        // Tested before the first point is read, so an oversized list costs no further work: 256
        // points pass, 257 throw.
        if (it->size() > kMaxBlockConnections)
            throw std::runtime_error("connections holds more than " + std::to_string(kMaxBlockConnections) + " points");
        for (const json& c : *it) b.connections->push_back(ReadConnection(c));
        break;
    }
    return b;
}

// The result type follows from what `read` returns, so one wrapper serves each kind of record.
// `read` may throw anything derived from std::exception.
template <class F>
auto Parse(std::string_view text, std::string* error, F&& read) -> std::optional<decltype(read(json{}))> {
    if (text.size() > kMaxModJsonBytes) {
        // Shifting by 20 turns bytes into megabytes: 4194304 >> 20 gives "larger than 4 MB". A
        // text of exactly that size still passes.
        if (error) *error = "larger than " + std::to_string(kMaxModJsonBytes >> 20) + " MB";
        return std::nullopt;
    }
    try {
        // Syntax errors throw too, and the library's exceptions derive from std::exception, so the
        // handler below covers them together with the readers' own.
        const json j = json::parse(text);
        RequireObject(j, "record");
        return read(j);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace

std::optional<ModInfoJson> ParseModInfoJson(std::string_view text, std::string* error) {
    return Parse(text, error, [](const json& j) {
        ModInfoJson m;
        Read(j, "name", m.name);
        Read(j, "preview", m.preview);
        Read(j, "version", m.version);
        Read(j, "author", m.author);
        Read(j, "description", m.description);
        if (const json* blocks = Member(j, "simpleblocks")) {
            if (!blocks->is_array()) throw std::runtime_error("simpleblocks is not a list");
            if (blocks->size() > kMaxModBlocks)
                throw std::runtime_error("simpleblocks holds more than " + std::to_string(kMaxModBlocks) + " blocks");
            // Blocks keep the order of the list. One bad block throws out of the whole record, so
            // a mod never loads with some of its blocks missing.
            for (const json& b : *blocks) m.simpleblocks.push_back(ReadBlock(b));
        }
        return m;
    });
}

std::optional<ToolJson> ParseToolJson(std::string_view text, std::string* error) {
    return Parse(text, error, [](const json& j) {
        ToolJson t;
        Read(j, "icon", t.icon);
        Read(j, "mesh", t.mesh);
        Read(j, "diffuse", t.diffuse);
        Read(j, "normal", t.normal);
        Read(j, "metallic", t.metallic);
        Read(j, "smoothness", t.smoothness);
        Read(j, "emission", t.emission);
        Read(j, "name", t.name);
        Read(j, "description", t.description);
        Read(j, "author", t.author);
        Read(j, "version", t.version);
        Read(j, "scale", t.scale);
        return t;
    });
}

std::optional<std::string> ReadModJsonFile(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A missing or unreadable file ends here with the system's message as the error.
    if (ec) {
        if (error) *error = ec.message();
        return std::nullopt;
    }
    // Parse tests the same limit again, since its text need not come from this function.
    if (size > kMaxModJsonBytes) {
        if (error) *error = "larger than " + std::to_string(kMaxModJsonBytes >> 20) + " MB";
        return std::nullopt;
    }
    return Files::ReadAllText(path, error);
}
