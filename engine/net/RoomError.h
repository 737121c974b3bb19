#pragma once
#include <cstdint>

// Short codes of create and join failures.
enum class RoomError : std::int16_t {
    None = 0,
    NameTaken = 1,
    RoomMissing = 2,
    RoomFull = 3,
    RoomClosed = 4,
    WrongPassword = 5,
    BadRequest = 6,
    TooManyRooms = 7,
    NotInLobby = 8,
    ActorsExhausted = 9,
};
