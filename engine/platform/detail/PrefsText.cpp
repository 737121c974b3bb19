#include "engine/platform/detail/PrefsText.h"

#include <cmath>

namespace detail {
namespace {

// Builds the object while parsing and stops at the first value of a kind prefs never stores, so a
// deep nesting is refused at its second opening bracket instead of being built.
class FlatObjectReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    nlohmann::json values = nlohmann::json::object();

    bool null() override { return false; }
    bool boolean(bool) override { return false; }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return std::isfinite(v) && Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override {
        if (opened_) return false;
        opened_ = true;
        return true;
    }
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return false; }
    bool end_array() override { return false; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    template <typename T>
    bool Put(T&& v) {
        if (!opened_) return false;  // a bare value instead of an object
        values[key_] = std::forward<T>(v);
        return true;
    }

    bool opened_ = false;
    std::string key_;
};

}  // namespace

bool ParsePrefsText(std::string_view text, nlohmann::json& values) {
    FlatObjectReader reader;
    if (!nlohmann::json::sax_parse(text, &reader)) return false;
    values = std::move(reader.values);
    return true;
}

std::string PrefsText(const nlohmann::json& values) {
    return values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace detail
