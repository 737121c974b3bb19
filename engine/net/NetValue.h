#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

struct NetValue;
using NetBytes = std::vector<std::uint8_t>;
using NetIntArray = std::vector<std::int32_t>;
using NetIntArrays = std::vector<std::vector<std::int32_t>>;
using NetStringArray = std::vector<std::string>;
using NetArray = std::vector<NetValue>;
using NetMap = std::map<std::string, NetValue, std::less<>>;
using NetVector3Array = std::vector<Vector3>;
using NetQuaternionArray = std::vector<Quaternion>;

// A record type of the game, carried as its own bytes under a one-byte code (CustomTypes).
struct NetCustom {
    std::uint8_t code = 0;
    NetBytes bytes;
    bool operator==(const NetCustom&) const = default;
};

// Event content and property values. Each alternative is its own wire type, so a byte stays a
// byte, a float never widens and an empty string array stays a string array.
struct NetValue {
    using Storage = std::variant<std::monostate, bool, std::uint8_t, std::int16_t, std::int32_t, std::int64_t,
                                 float, double, std::string, NetBytes, NetIntArray, NetIntArrays, NetStringArray,
                                 NetArray, NetMap, Vector3, Quaternion, NetVector3Array, NetQuaternionArray, NetCustom>;
    Storage v;

    NetValue() = default;
    NetValue(const char* text) : v(std::string(text)) {}
    template <class T>
        requires std::is_constructible_v<Storage, T&&> && (!std::is_same_v<std::remove_cvref_t<T>, NetValue>)
    NetValue(T&& value) : v(std::forward<T>(value)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(v); }
    template <class T> bool Is() const { return std::holds_alternative<T>(v); }
    // Null when the value holds another type.
    template <class T> const T* Get() const { return std::get_if<T>(&v); }
    bool operator==(const NetValue& other) const;
};
