#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"

// The JSON text of the per-kind extra records: compact, members in field order, floats in the
// round-trip form with ".0" on integral values, colours as {"r","g","b","a"}. The text enters the
// item hash, so every peer must write it alike. Parsing is the decoding edge for peers: a member
// of the wrong type, a non-finite float or an int outside 32 bits refuses the whole record; a
// missing member keeps its default.
class ExtraJson {
public:
    template <class R, class V>
    struct Field {
        std::string_view name;
        V R::*member;
    };
    template <class R, class V>
    static constexpr Field<R, V> F(std::string_view name, V R::*member) {
        return {name, member};
    }

    static constexpr size_t kMaxText = 1 << 16;

    template <class R>
    static std::string Write(const R& record) {
        std::string out = "{";
        bool first = true;
        std::apply([&](const auto&... f) { (Member(out, first, f.name, record.*(f.member)), ...); }, R::Fields());
        out += '}';
        return out;
    }

    template <class R>
    [[nodiscard]] static std::optional<R> Parse(std::string_view text) {
        if (text.size() > kMaxText) return std::nullopt;
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return std::nullopt;
        R record;
        bool ok = true;
        std::apply(
            [&](const auto&... f) {
                ((ok = ok && ReadMember(j, f.name, record.*(f.member))), ...);
            },
            R::Fields());
        if (!ok) return std::nullopt;
        return record;
    }

    static std::string FloatToText(float v);
    static void AppendString(std::string& out, std::string_view v);

private:
    static void Name(std::string& out, bool& first, std::string_view name) {
        if (!first) out += ',';
        first = false;
        AppendString(out, name);
        out += ':';
    }
    static void Value(std::string& out, bool v) { out += v ? "true" : "false"; }
    static void Value(std::string& out, int32_t v) { out += std::to_string(v); }
    static void Value(std::string& out, float v) { out += FloatToText(v); }
    static void Value(std::string& out, const std::string& v) { AppendString(out, v); }
    static void Value(std::string& out, const Color& c);
    static void Value(std::string& out, const std::vector<int32_t>& v);
    static void Value(std::string& out, const std::map<std::string, std::vector<int32_t>>& m);

    template <class V>
    static void Member(std::string& out, bool& first, std::string_view name, const V& v) {
        Name(out, first, name);
        Value(out, v);
    }

    static bool Read(const nlohmann::json& j, bool& out);
    static bool Read(const nlohmann::json& j, int32_t& out);
    static bool Read(const nlohmann::json& j, float& out);
    static bool Read(const nlohmann::json& j, std::string& out);
    static bool Read(const nlohmann::json& j, Color& out);
    static bool Read(const nlohmann::json& j, std::vector<int32_t>& out);
    static bool Read(const nlohmann::json& j, std::map<std::string, std::vector<int32_t>>& out);

    template <class V>
    static bool ReadMember(const nlohmann::json& j, std::string_view name, V& out) {
        const auto it = j.find(std::string(name));
        if (it == j.end() || it->is_null()) return true;
        return Read(*it, out);
    }
};
