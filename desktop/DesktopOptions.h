#pragma once
#include <optional>
#include <string>
#include <vector>

// The desktop program's command line.
struct DesktopOptions {
    std::string dataDir;         // --data-dir DIR; empty: the engine's default order
    bool headless = false;       // --headless: no window, GL or audio device; the frame loop only
    int frames = -1;             // --frames N: quit after N frames; -1 runs until the window closes
    std::string screenshotPath;  // --screenshot FILE: write the last frame as PNG, then quit
    bool help = false;
    bool version = false;
    bool touch = false;          // --touch: play with the on-screen controls (mouse or fingers)
    bool verbose = false;        // --verbose: every log line on stderr too, not only warnings and errors
    bool skipMenus = false;      // --skip-menus: open the build scene of the big world, not the menus
    bool online = false;         // --online: the online canvas over the start scene
    std::string onlineAddress;   // --online-address HOST:PORT of the room service
    std::string onlineUpload;    // --online-upload URL of the room-save endpoint
    std::string mapsApi;         // --maps-api URL of the map catalogue ("…/system/api/")
    std::string mapsArchives;    // --maps-archives URL of the map archives ("…/maps/")
    std::string uiScriptPath;    // --ui-script FILE: UI steps run frame by frame (a test aid)
    std::string levelPath;       // --level FILE: open this level save instead of a new game
    int benchBoxes = 0;          // --bench-boxes N: time N boxes as renderers vs one combined mesh
    int width = 1280;            // --window-size WxH
    int height = 720;

    /// Reads argv; on a bad or unknown option returns nullopt and says why in `error`.
    [[nodiscard]] static std::optional<DesktopOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};
