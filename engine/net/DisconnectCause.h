#pragma once
#include <cstdint>
#include <string_view>

// Why a connection ended. Values travel as the ENet disconnect data; names are shown to players.
enum class DisconnectCause : std::uint8_t {
    None = 0,
    DisconnectByClientLogic = 1,  // the local program asked, for its own reasons
    Kicked = 2,                   // the room's master closed this player's connection
    ExceptionOnConnect = 3,       // no server answered
    ServerTimeout = 4,            // the link went quiet
    DisconnectByServerLogic = 5,  // the server ended the connection (shut down, full)
    InvalidFrame = 6,             // a malformed or oversized frame on either side
    MessageRateExceeded = 7,      // more messages or bytes per second than the server allows
    IncomingQueueFull = 8,        // delivery paused past the client's byte cap
    VersionRefused = 9,           // a hello the server would not accept
};

std::string_view DisconnectCauseName(DisconnectCause cause);
