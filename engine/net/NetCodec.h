#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include <msgpack/object_fwd_decl.hpp>

#include "engine/net/NetValue.h"


// MessagePack form of content. Plain MessagePack carries null, bool, int, float, double, string,
// byte[], object[] and string-keyed maps; ext types (codes 1..11, see NetCodec.cpp) carry what it
// cannot tell apart. Game record types ride inside one ext as [code][bytes], so their codes
// never meet the codec's own.
class NetCodec {
public:
    static NetBytes Encode(const NetValue& value);
    // Nullopt (with a reason in error) for malformed, oversized or unknown content.
    static std::optional<NetValue> Decode(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
    static std::optional<NetValue> Decode(const NetBytes& bytes, std::string* error = nullptr) {
        return Decode(bytes.data(), bytes.size(), error);
    }
    // Whether bytes are one well-formed MessagePack object within the frame limits (server side).
    static bool IsWellFormed(const std::uint8_t* data, std::size_t size);
    static std::optional<NetValue> FromObject(const msgpack::object& o, std::string* error);
};
