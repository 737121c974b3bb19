#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/net/NetValue.h"

// Game record types sent as content: each has a one-byte code and its own byte encoding.
// Register once at start-up; content with an unregistered code does not decode.
class CustomTypes {
public:
    using Encoder = std::function<NetBytes(const void*)>;
    using Decoder = std::function<bool(const NetBytes&, void*)>;

    template <class T>
    static bool Register(std::uint8_t code, std::function<NetBytes(const T&)> encode,
                         std::function<std::optional<T>(const NetBytes&)> decode) {
        return RegisterRaw(code, typeid(T).name(), [encode](const void* p) { return encode(*static_cast<const T*>(p)); },
                           [decode](const NetBytes& bytes, void* out) {
                               auto value = decode(bytes);
                               if (!value) return false;
                               *static_cast<T*>(out) = std::move(*value);
                               return true;
                           });
    }
    template <class T> static std::optional<NetCustom> Make(const T& value) {
        const auto code = CodeOf(typeid(T).name());
        if (!code) return std::nullopt;
        return NetCustom{*code, Encode(*code, &value)};
    }
    template <class T> static std::optional<T> Read(const NetValue& value) {
        const NetCustom* custom = value.Get<NetCustom>();
        if (!custom || CodeOf(typeid(T).name()) != custom->code) return std::nullopt;
        T out{};
        if (!Decode(custom->code, custom->bytes, &out)) return std::nullopt;
        return out;
    }

    static bool IsRegistered(std::uint8_t code);
    // Forgets every registration (tests).
    static void Clear();

private:
    static bool RegisterRaw(std::uint8_t code, std::string typeName, Encoder encode, Decoder decode);
    static std::optional<std::uint8_t> CodeOf(const std::string& typeName);
    static NetBytes Encode(std::uint8_t code, const void* value);
    static bool Decode(std::uint8_t code, const NetBytes& bytes, void* out);
};
