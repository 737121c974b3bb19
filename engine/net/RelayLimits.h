#pragma once
#include <cstddef>
#include <cstdint>

// What the room service accepts. Defaults sit well above a 12 Hz motion stream of many groups
// and fit the largest real event (a full chunk's block data).
struct RelayLimits {
    std::size_t maxFrameBytes = 2u << 20;
    int maxRooms = 1000;
    int maxPlayersPerRoom = 255;
    std::size_t maxNameLength = 64;      // room and lobby names
    std::size_t maxNicknameLength = 32;
    std::size_t maxUserIdLength = 64;
    std::size_t maxAppVersionLength = 32;
    std::size_t maxSecretLength = 256;
    int maxPropertyCount = 32;
    std::size_t maxPropertyKeyLength = 32;
    std::size_t maxPropertyValueBytes = 4096;
    std::size_t maxPropertyBytes = 16384;  // all of a room's properties together
    int maxTargetActors = 255;
    double messagesPerSecond = 2000;
    double bytesPerSecond = 8u << 20;
    // Game ids are actor * 100000 in an int32: an actor must stay below this.
    int actorLimit = 21475;
    // A wrong room password delays that origin's next answer: base, doubling, up to the cap.
    double wrongSecretDelay = 0.5;
    double wrongSecretDelayCap = 8.0;
    // Password jobs waiting for the workers; past it creates and joins are refused as busy.
    std::size_t maxPendingSecrets = 64;
    // libsodium crypto_pwhash_str cost; tests lower it.
    unsigned long long hashOpsLimit = 2;
    std::size_t hashMemLimit = 64u << 20;
};
