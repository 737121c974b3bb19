/*
 * Writes and reads the JSON pieces of item settings. The Value overloads append text, and the Read
 * overloads check a value's kind and range and return false on a mismatch. Containers go through
 * the simpler overloads: a map reads each value as a list, and a list reads each element as an
 * integer.
 */
#include "core/records/extras/ExtraJson.h"

#include "engine/math/FloatText.h"
#include "engine/platform/Utf8.h"

std::string ExtraJson::FloatToText(float v) {
    if (!std::isfinite(v)) return "0.0";  // JSON has no NaN; settings are finite by construction
    std::string text = FloatText::RoundTrip(v);
    // Keeps a whole number recognisable as a float: 2 becomes 2.0, while text with a point or an
    // exponent stays as it is.
    if (text.find_first_of(".Ee") == std::string::npos) text += ".0";
    return text;
}

void ExtraJson::AppendString(std::string& out, std::string_view v) { Utf8::AppendJsonString(out, v, false); }

void ExtraJson::Value(std::string& out, const Color& c) {
    out += "{\"r\":" + FloatToText(c.r) + ",\"g\":" + FloatToText(c.g) + ",\"b\":" + FloatToText(c.b) +
           ",\"a\":" + FloatToText(c.a) + "}";
}

void ExtraJson::Value(std::string& out, const std::vector<int32_t>& v) {
    out += '[';
    for (size_t i = 0; i < v.size(); ++i) {
        // No comma before the first element, so an empty list gives [] and 1, 2 gives [1,2].
        if (i) out += ',';
        out += std::to_string(v[i]);
    }
    out += ']';
}

void ExtraJson::Value(std::string& out, const std::map<std::string, std::vector<int32_t>>& m) {
    out += '{';
    bool first = true;
    for (const auto& [key, list] : m) {  // std::map: sorted by key, as peers compare it
        Name(out, first, key);
        Value(out, list);
    }
    out += '}';
}

bool ExtraJson::Read(const nlohmann::json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool ExtraJson::Read(const nlohmann::json& j, int32_t& out) {
    if (!j.is_number_integer()) return false;
    // Large unsigned values need their own test: 18446744073709551615 read as int64_t would turn
    // into -1 and pass the range check below.
    if (j.is_number_unsigned()) {
        const uint64_t v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(INT32_MAX)) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    const int64_t v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool ExtraJson::Read(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // Checked while still a double, since 1e39 fits there but lies beyond the float range.
    if (!std::isfinite(v) || std::fabs(v) > 3.4028234663852886e38) return false;
    out = static_cast<float>(v);
    return true;
}

bool ExtraJson::Read(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return out.size() <= kMaxText;
}

bool ExtraJson::Read(const nlohmann::json& j, Color& out) {
    if (!j.is_object()) return false;
    // Works on a copy, so a bad channel leaves out untouched. An absent channel keeps its present
    // value: an object holding only r changes red alone.
    Color c = out;
    for (auto [name, channel] : {std::pair{"r", &c.r}, {"g", &c.g}, {"b", &c.b}, {"a", &c.a}}) {
        const auto it = j.find(name);
        if (it != j.end() && !Read(*it, *channel)) return false;
    }
    out = c;
    return true;
}

bool ExtraJson::Read(const nlohmann::json& j, std::vector<int32_t>& out) {
    if (!j.is_array() || j.size() > kMaxText) return false;
    // Built aside and moved in at the end, so [1, 2.5] returns false with out as it was, 2.5 being
    // no integer.
    std::vector<int32_t> v;
    v.reserve(j.size());
    for (const auto& e : j) {
        int32_t x = 0;
        if (!Read(e, x)) return false;
        v.push_back(x);
    }
    out = std::move(v);
    return true;
}

bool ExtraJson::Read(const nlohmann::json& j, std::map<std::string, std::vector<int32_t>>& out) {
    if (!j.is_object() || j.size() > kMaxText) return false;
    std::map<std::string, std::vector<int32_t>> m;
    for (const auto& [key, value] : j.items()) {
        std::vector<int32_t> list;
        // One bad list rejects the whole map, and out keeps its former entries.
        if (!Read(value, list)) return false;
        m.emplace(key, std::move(list));
    }
    out = std::move(m);
    return true;
}
