#pragma once

#include <string>

class GameObject;

// `--online`: the online canvas over the start scene, the error display and the game's HUD, with a
// web client for the room saves. The display and the HUD are kept across scene loads, the canvas goes
// with the start scene; the HUD shows once the game has started.
class OnlineStart {
public:
    struct Options {
        std::string serviceAddress;  // "host:port"; empty keeps the session's default
        std::string uploadAddress;   // the room-save endpoint; empty keeps the default
    };
    // The web client, the kept remote settings, error display and HUD (made once); returns the display.
    static GameObject* Prepare(const Options& options);
    static void Open(const Options& options);
    static void Close();
};
