#pragma once

#include <string>

// Where online play connects and uploads; set by the composition root or the player's settings.
struct OnlineSettings {
    // "host:port" of the room service; empty: connecting fails with a cause.
    static inline std::string ServiceAddress = "127.0.0.1:5055";
    // The room-save upload endpoint; its path ends in "/onlineplay/upload.php". Room saves are
    // fetched only from this host.
    static inline std::string UploadAddress = "http://127.0.0.1:8080/onlineplay/upload.php";
    static inline std::string AppVersion = "1.0";
    // The room service's fixed region; empty: the best one. Kept for the rest of the run.
    static inline std::string FixedRegion;
    // Put before a room password when it is hashed; six characters, the same on every client.
    static inline std::string PasswordPrefix = "bmsalt";
};
