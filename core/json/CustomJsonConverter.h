#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Point.h"

// Grid points in save files: {"X": x, "Y": y, "Z": z}, three integers in that order. Reading needs
// all three as 32-bit integers (a fraction, a missing member or an overflow is an error of the reader).
class CustomJsonConverter {
public:
    template <class Json>
    static Json Write(const Point& p) {
        Json j = Json::object();
        j["X"] = p.X;
        j["Y"] = p.Y;
        j["Z"] = p.Z;
        return j;
    }
    template <class Json>
    static Point Read(const Json& j) {
        auto axis = [&](const char* name) {
            const auto& v = j.at(name);
            if (!v.is_number_integer()) throw nlohmann::json::type_error::create(302, std::string(name) + " must be an integer", &j);
            const int64_t value = v.template get<int64_t>();
            if (value < INT32_MIN || value > INT32_MAX)
                throw nlohmann::json::out_of_range::create(406, std::string(name) + " is out of range", &j);
            return static_cast<int32_t>(value);
        };
        return {axis("X"), axis("Y"), axis("Z")};
    }
};

// Found by the JSON library for Point members.
inline void to_json(nlohmann::json& j, const Point& p) { j = CustomJsonConverter::Write<nlohmann::json>(p); }
inline void to_json(nlohmann::ordered_json& j, const Point& p) { j = CustomJsonConverter::Write<nlohmann::ordered_json>(p); }
inline void from_json(const nlohmann::json& j, Point& p) { p = CustomJsonConverter::Read(j); }
inline void from_json(const nlohmann::ordered_json& j, Point& p) { p = CustomJsonConverter::Read(j); }
