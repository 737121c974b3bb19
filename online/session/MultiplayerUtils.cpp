#include "online/session/MultiplayerUtils.h"

#include <random>

std::string MultiplayerUtils::GeneratedNickname() {
    static std::mt19937 rng{std::random_device{}()};
    std::uniform_int_distribution<int> number(100000, 999998);
    return "User" + std::to_string(number(rng));
}
