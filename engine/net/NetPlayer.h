#pragma once
#include <string>

struct NetPlayer {
    int ActorNumber = 0;
    std::string NickName;
    std::string UserId;  // empty unless the room publishes user ids
    bool IsLocal = false;
    bool operator==(const NetPlayer&) const = default;
};
