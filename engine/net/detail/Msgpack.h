#pragma once
#include <cstddef>
#include <cstdint>

#include <msgpack.hpp>

namespace net_detail {

// Bounds for everything decoded from the network: no count or length may exceed a frame.
inline msgpack::unpack_limit UnpackLimit(std::size_t maxBytes) {
    return msgpack::unpack_limit(/*array*/ 65536, /*map*/ 4096, /*str*/ maxBytes, /*bin*/ maxBytes,
                                 /*ext*/ maxBytes, /*depth*/ 32);
}

// One object spanning the whole buffer, within the limits; false on anything else.
inline bool UnpackOne(const std::uint8_t* data, std::size_t size, msgpack::object_handle& out, std::size_t maxBytes) {
    if (size == 0 || size > maxBytes) return false;
    try {
        std::size_t offset = 0;
        msgpack::unpack(out, reinterpret_cast<const char*>(data), size, offset, nullptr, nullptr, UnpackLimit(maxBytes));
        return offset == size;
    } catch (...) {
        return false;
    }
}

// The same into a zone the caller keeps (cleared here), with str and bin left in `data` instead of
// copied: `data` must outlive `out`. Once the zone has grown to the frames seen, nothing is allocated.
inline bool UnpackOneIn(msgpack::zone& zone, const std::uint8_t* data, std::size_t size, msgpack::object& out,
                        std::size_t maxBytes) {
    if (size == 0 || size > maxBytes) return false;
    zone.clear();
    try {
        std::size_t offset = 0;
        bool referenced = false;
        out = msgpack::unpack(
            zone, reinterpret_cast<const char*>(data), size, offset, referenced,
            [](msgpack::type::object_type, std::size_t, void*) { return true; }, nullptr, UnpackLimit(maxBytes));
        return offset == size;
    } catch (...) {
        return false;
    }
}

}  // namespace net_detail
