#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <msgpack.hpp>

// Frames are MessagePack arrays whose first element is the op. Content and property values
// travel as bin holding NetCodec bytes, so the server checks and relays them without reading them.
namespace net_detail {

enum class Op : std::uint8_t {
    // client -> server
    Hello = 1,            // [op, appVersion, nickname, userId]
    JoinLobby = 2,        // [op, lobby]
    CreateRoom = 3,       // [op, name, lobby, maxPlayers, {key: bin}, [listed], publishUserIds, secret, [codes]]
    JoinRoom = 4,         // [op, name, secret]
    LeaveRoom = 5,        // [op]
    RaiseEvent = 6,       // [op, space, code, receivers, [actors], bin]
    SetProperties = 7,    // [op, {key: bin}]
    SetOpen = 8,          // [op, bool]
    CloseConnection = 9,  // [op, actor]
    // server -> client
    Welcome = 101,         // [op, region]
    JoinedLobby = 102,     // [op, lobby]
    RoomList = 103,        // [op, [[name, players, max, {key: bin}, removed]]]
    Stats = 104,           // [op, online, rooms, notInRooms]
    CreatedRoom = 105,     // [op]
    CreateFailed = 106,    // [op, code, message]
    JoinedRoom = 107,      // [op, name, localActor, master, max, open, {key: bin}, [[actor, nick, uid]]]
    JoinFailed = 108,      // [op, code, message]
    LeftRoom = 109,        // [op, kicked]
    PlayerEntered = 110,   // [op, actor, nick, uid]
    PlayerLeft = 111,      // [op, actor, master]
    MasterSwitched = 112,  // [op, master]
    Properties = 113,      // [op, {key: bin}]
    OpenChanged = 114,     // [op, bool]
    Event = 115,           // [op, space, code, sender, bin]
};

// Game events and the client library's own (views, instantiation) never share a code space.
enum class EventSpace : std::uint8_t { Game = 0, Views = 1 };

using Frame = std::shared_ptr<const std::vector<std::uint8_t>>;
using Packer = msgpack::packer<msgpack::sbuffer>;

inline Frame ToFrame(const msgpack::sbuffer& buffer) {
    return std::make_shared<const std::vector<std::uint8_t>>(buffer.data(), buffer.data() + buffer.size());
}
inline void PackBin(Packer& pk, const std::uint8_t* data, std::size_t size) {
    pk.pack_bin(static_cast<std::uint32_t>(size));
    pk.pack_bin_body(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size));
}

struct FrameError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Typed, bounds-checked reads of one frame array; any mismatch throws FrameError.
class FrameReader {
public:
    explicit FrameReader(const msgpack::object& o) {
        if (o.type != msgpack::type::ARRAY || o.via.array.size == 0) throw FrameError("frame is not an array");
        items_ = o.via.array.ptr;
        size_ = o.via.array.size;
    }
    std::uint32_t size() const { return size_; }
    Op op() const { return static_cast<Op>(UInt(0, 255)); }
    void Expect(std::uint32_t n) const {
        if (size_ != n) throw FrameError("wrong element count");
    }
    const msgpack::object& At(std::uint32_t i) const {
        if (i >= size_) throw FrameError("missing element");
        return items_[i];
    }
    std::uint64_t UInt(std::uint32_t i, std::uint64_t max) const {
        const auto& o = At(i);
        if (o.type != msgpack::type::POSITIVE_INTEGER || o.via.u64 > max) throw FrameError("bad unsigned");
        return o.via.u64;
    }
    std::int64_t Int(std::uint32_t i, std::int64_t min, std::int64_t max) const { return IntOf(At(i), min, max); }
    bool Bool(std::uint32_t i) const {
        const auto& o = At(i);
        if (o.type != msgpack::type::BOOLEAN) throw FrameError("bad bool");
        return o.via.boolean;
    }
    std::string Str(std::uint32_t i, std::size_t maxLen) const { return StrOf(At(i), maxLen); }
    const msgpack::object_bin& Bin(std::uint32_t i) const {
        const auto& o = At(i);
        if (o.type != msgpack::type::BIN) throw FrameError("bad bin");
        return o.via.bin;
    }
    const msgpack::object_array& Array(std::uint32_t i, std::size_t maxCount) const {
        const auto& o = At(i);
        if (o.type != msgpack::type::ARRAY || o.via.array.size > maxCount) throw FrameError("bad array");
        return o.via.array;
    }
    const msgpack::object_map& Map(std::uint32_t i, std::size_t maxCount) const {
        const auto& o = At(i);
        if (o.type != msgpack::type::MAP || o.via.map.size > maxCount) throw FrameError("bad map");
        return o.via.map;
    }

    static std::int64_t IntOf(const msgpack::object& o, std::int64_t min, std::int64_t max) {
        std::int64_t v;
        if (o.type == msgpack::type::POSITIVE_INTEGER) {
            if (o.via.u64 > static_cast<std::uint64_t>(INT64_MAX)) throw FrameError("bad int");
            v = static_cast<std::int64_t>(o.via.u64);
        } else if (o.type == msgpack::type::NEGATIVE_INTEGER) {
            v = o.via.i64;
        } else {
            throw FrameError("bad int");
        }
        if (v < min || v > max) throw FrameError("int out of range");
        return v;
    }
    static std::string StrOf(const msgpack::object& o, std::size_t maxLen) {
        if (o.type != msgpack::type::STR || o.via.str.size > maxLen) throw FrameError("bad string");
        return std::string(o.via.str.ptr, o.via.str.size);
    }

private:
    const msgpack::object* items_ = nullptr;
    std::uint32_t size_ = 0;
};

}  // namespace net_detail
