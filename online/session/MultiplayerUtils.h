#pragma once

#include <string>

class MultiplayerUtils {
public:
    // "User" and a random number from 100000 to 999998.
    static std::string GeneratedNickname();
};
