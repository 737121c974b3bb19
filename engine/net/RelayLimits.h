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
    // Unreliable game events of this code are the motion stream: every moving group sends its own
    // 12 times a second. They count by bytes against their own budget, not against the two above:
    // 1,000 groups of about 90-byte frames take about 1.1 MB a second.
    std::uint8_t motionCode = 3;
    double motionBytesPerSecond = 4u << 20;
    // Creates and joins of one client: a burst, then this many a second.
    double joinsPerSecond = 2;
    double joinBurst = 8;
    // Game ids are actor * 100000 in an int32: an actor must stay below this. A departed player's
    // number comes back only if it raised nothing in the room, so no id drawn from it is alive.
    int actorLimit = 21475;
    // A wrong room password delays that origin's next answer: base, doubling, up to the cap.
    double wrongSecretDelay = 0.5;
    double wrongSecretDelayCap = 8.0;
    // Password jobs waiting for the workers or running, in all and from one origin; past either
    // creates and joins are refused as busy. A job's slot is free once its hash is done.
    std::size_t maxPendingSecrets = 64;
    int maxSecretJobsPerOrigin = 2;
    // libsodium crypto_pwhash_str cost; tests lower it.
    unsigned long long hashOpsLimit = 2;
    std::size_t hashMemLimit = 64u << 20;
};
