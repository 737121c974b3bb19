#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/CallbackToken.h"
#include "engine/platform/LogType.h"
#include "engine/platform/SystemLanguage.h"

using LogCallback = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;
// Starts a program: argv[0] is the program. Returns false when it could not be started.
using ProcessSpawner = std::function<bool(const std::vector<std::string>& argv)>;

// Facts about the running program and its machine, the data folder, quitting and log callbacks.
class Application {
public:
    // Reads "--data-dir <path>" or "--data-dir=<path>". Call once from main before anything else.
    static void Init(int argc, const char* const* argv);

    // The writable data folder: --data-dir, else $BRICKMOR_DATA, else $XDG_DATA_HOME/brickmor,
    // else ~/.local/share/brickmor. Created on first use. No trailing slash.
    static std::string persistentDataPath();
    // Overrides the data folder (tests; the desktop's own choice). Empty goes back to the default order.
    static void SetPersistentDataPath(std::string path);

    static std::string platform();        // "Linux"
    // From LC_ALL, else LC_MESSAGES, else LANG ("de_DE.UTF-8" -> German); "C", "POSIX" or unset -> English;
    // a language we do not know -> Unknown.
    static SystemLanguage systemLanguage();
    static std::string systemLanguageName();  // "English", "German", ...
    static std::string regionCode();          // two letters from the locale ("US"), empty if none
    static std::string deviceModel();     // from DMI, else "PC"
    static int systemMemorySize();        // MB, from /proc/meminfo; 0 when unknown
    static std::string version();         // the program's version, "0.1.0"

    // Opens an http, https, mailto or file URL with xdg-open (argv exec, never a shell).
    // Any other scheme, or a URL with control characters, is refused with a logged error.
    static bool OpenURL(std::string_view url);
    // Replaces the spawner OpenURL uses (tests: record instead of starting a browser). nullptr restores.
    static void SetProcessSpawner(ProcessSpawner spawner);

    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool isQuitting();
    static void CancelQuit();

    // Called for every log message (see Debug). The registration ends with the token.
    [[nodiscard]] static CallbackToken AddLogCallback(LogCallback callback);
};
