/*
 * Answers questions about the process and its machine, keeps the data folder choice, opens URLs
 * and holds the quit flag. The parsing sits in detail functions that take their input as
 * parameters, while the Application methods read the environment and files and pass the values in.
 * The data folder settings and the spawner live in one State behind a mutex. That lock is dropped
 * before logging, touching the file system or running a spawner, so a callback may call back into
 * Application. The quit flag is a separate atomic and needs no lock.
 */
#include "engine/platform/Application.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

#include "engine/platform/Debug.h"
#include "engine/platform/detail/ApplicationDetail.h"
#include "engine/platform/detail/LogHub.h"

#ifndef BRICKMOR_VERSION
// Used only when the build does not define the macro itself.
#define BRICKMOR_VERSION "0.0.0"
#endif

namespace {

// The mutex guards every other field, and callers copy out what they need while holding it.
struct State {
    std::mutex mutex;
    std::string argDataDir;   // from Init
    std::string overridePath; // from SetPersistentDataPath
    // Lets repeated persistentDataPath calls skip the file system while the resolved path stays
    // the same.
    std::string createdPath;  // the folder last made sure of
    ProcessSpawner spawner;
};

// A function-local static is built on first use, so code running during static initialisation can
// use it too.
State& S() {
    static State s;
    return s;
}

std::atomic<bool> gQuitting{false};

// The casts matter: isspace on a negative char is undefined, and bytes of UTF-8 text can be
// negative.
std::string Trim(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return text.substr(i);
}

// A missing or unreadable file gives an empty string, the same as a blank first line.
std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return Trim(line);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Starts argv without a shell and without waiting for it: the intermediate child exits at once,
// so the program (reparented to init) never becomes our zombie.
bool SpawnDetached(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    // The pointers refer into args, which outlives the fork. The array is built before forking,
    // because a child forked from a threaded process should not allocate memory.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            // Detaches the program from our terminal. If /dev/null cannot be opened, it keeps the
            // inherited streams.
            const int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, STDIN_FILENO);
                dup2(devnull, STDOUT_FILENO);
                dup2(devnull, STDERR_FILENO);
            }
            execvp(argv[0], argv.data());
            // Reached only when execvp fails. _exit skips exit handlers and stdio flushing, which
            // would otherwise repeat the parent's buffered output.
            _exit(127);
        }
        // The exit status is how the parent learns whether the second fork worked.
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry the child would stay unreaped and its
    // status unread.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // True means the second process was forked. An exec failure there ends with 127, which nobody
    // collects, so it does not show here.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

namespace detail {

// The first usable source wins, and empty variables count as unset. With no argument and no
// brickmorData, an xdgDataHome of "/x" gives "/x/brickmor", while "x" is skipped and home decides.
std::string ResolveDataDir(const std::string& argDataDir, const char* brickmorData, const char* xdgDataHome,
                           const char* home) {
    auto given = [](const char* v) { return v != nullptr && *v != '\0'; };
    if (!argDataDir.empty()) return argDataDir;
    if (given(brickmorData)) return brickmorData;
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (given(xdgDataHome) && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/brickmor";
    if (given(home)) return std::string(home) + "/.local/share/brickmor";
    // Last resort, relative to the working directory.
    return ".brickmor";
}

// Starts at 1 to skip the program name. The last occurrence wins, so a later "--data-dir=" resets
// the result to empty, which means the default order.
std::string DataDirFromArgs(int argc, const char* const* argv) {
    static constexpr std::string_view kFlag = "--data-dir";
    std::string found;
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        if (argv[i] == nullptr) continue;
        const std::string_view arg = argv[i];
        // A bare flag as the final argument has no value and matches neither branch, so it is
        // ignored.
        if (arg == kFlag && i + 1 < argc && argv[i + 1] != nullptr) {
            // The extra increment consumes the value, so it is not examined as a flag itself.
            found = argv[++i];
        } else if (arg.size() > kFlag.size() && arg.substr(0, kFlag.size()) == kFlag && arg[kFlag.size()] == '=') {
            found = std::string(arg.substr(kFlag.size() + 1));
        }
    }
    return found;
}

// "de_DE.UTF-8" leaves "DE.UTF-8" after the underscore and "DE" after the cut. Regions that are
// not exactly two letters, such as "001", give an empty string.
std::string RegionFromLocale(std::string_view locale) {
    const auto start = locale.find('_');
    if (start == std::string_view::npos) return {};
    const std::string_view rest = locale.substr(start + 1);
    const std::string_view region = rest.substr(0, rest.find_first_of(".@"));
    if (region.size() != 2 || !std::isalpha(static_cast<unsigned char>(region[0])) ||
        !std::isalpha(static_cast<unsigned char>(region[1])))
        return {};
    std::string out(region);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Works on a lower-cased copy, so the table codes and the regions compared below must be lower
// case.
SystemLanguage LanguageFromLocale(std::string_view locale) {
    const std::string text = Lower(locale);
    if (text.empty() || text == "c" || text == "posix" || text.rfind("c.", 0) == 0) return SystemLanguage::English;
    const auto end = text.find_first_of("_.@-");
    const std::string lang = text.substr(0, end);
    std::string region;
    if (end != std::string::npos && text[end] == '_') {
        // For "zh_tw.utf-8", end is 2 and the dot is at 5, so the count is 5 - 2 - 1 = 2 and the
        // region is "tw". With no dot or @ the count is huge and substr clamps it to the end.
        region = text.substr(end + 1, text.find_first_of(".@", end + 1) - end - 1);
    }
    struct Row {
        std::string_view code;
        SystemLanguage language;
    };
    // Several codes may map to one language, as "he" and "iw" do. "zh" is absent because its
    // result depends on the region.
    static constexpr Row kRows[] = {
        {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic}, {"eu", SystemLanguage::Basque},
        {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech}, {"da", SystemLanguage::Danish}, {"nl", SystemLanguage::Dutch},
        {"en", SystemLanguage::English}, {"et", SystemLanguage::Estonian}, {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish}, {"fr", SystemLanguage::French}, {"de", SystemLanguage::German},
        {"el", SystemLanguage::Greek}, {"he", SystemLanguage::Hebrew}, {"iw", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian}, {"is", SystemLanguage::Icelandic}, {"id", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian}, {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean}, {"lv", SystemLanguage::Latvian}, {"lt", SystemLanguage::Lithuanian},
        {"nb", SystemLanguage::Norwegian}, {"nn", SystemLanguage::Norwegian}, {"no", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish}, {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
        {"ru", SystemLanguage::Russian}, {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
        {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
        {"sl", SystemLanguage::Slovenian}, {"es", SystemLanguage::Spanish}, {"sv", SystemLanguage::Swedish},
        {"th", SystemLanguage::Thai}, {"tr", SystemLanguage::Turkish}, {"uk", SystemLanguage::Ukrainian},
        {"vi", SystemLanguage::Vietnamese},
    };
    if (lang == "zh") {
        if (region == "tw" || region == "hk" || region == "mo") return SystemLanguage::ChineseTraditional;
        if (region == "cn" || region == "sg") return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    for (const Row& row : kRows) {
        if (row.code == lang) return row.language;
    }
    return SystemLanguage::Unknown;
}

// Returns an empty string when the URL is accepted, otherwise the reason for the log.
std::string CheckUrl(std::string_view url) {
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return "the URL holds a control character";
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return "the URL has no scheme";
    // Schemes are case-insensitive, so "HTTPS" must match "https".
    const std::string scheme = Lower(url.substr(0, colon));
    static constexpr std::string_view kAllowed[] = {"http", "https", "mailto", "file"};
    for (const auto allowed : kAllowed) {
        if (scheme == allowed) {
            // "http:page" is refused here, while mailto and file URLs need no slashes.
            if ((scheme == "http" || scheme == "https") && url.substr(colon + 1, 2) != "//") {
                return "the URL has no host";
            }
            return {};
        }
    }
    return "the scheme \"" + scheme + "\" is not allowed";
}

}  // namespace detail

// Only stores the folder; nothing is created until persistentDataPath is called.
void Application::Init(int argc, const char* const* argv) {
    std::string dir = detail::DataDirFromArgs(argc, argv);
    std::lock_guard lock(S().mutex);
    S().argDataDir = std::move(dir);
}

std::string Application::persistentDataPath() {
    State& s = S();
    std::string path;
    {
        std::lock_guard lock(s.mutex);
        // An override replaces the whole order, including the command line.
        path = !s.overridePath.empty()
                   ? s.overridePath
                   : detail::ResolveDataDir(s.argDataDir, std::getenv("BRICKMOR_DATA"), std::getenv("XDG_DATA_HOME"),
                                            std::getenv("HOME"));
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        // The size check above keeps "/" intact. Comparing paths rather than a flag means a
        // changed override or environment leads to a new creation attempt.
        if (path == s.createdPath) return path;
        s.createdPath = path;
    }
    // The error_code overload reports failure without throwing; the path is returned either way.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Debug::LogError("Cannot create the data folder " + path + ": " + ec.message());
    return path;
}

void Application::SetPersistentDataPath(std::string path) {
    std::lock_guard lock(S().mutex);
    S().overridePath = std::move(path);
}

std::string Application::platform() { return "Linux"; }

// The first non-empty variable decides alone: LC_ALL=C gives English even if LANG names German.
SystemLanguage Application::systemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return detail::LanguageFromLocale(value);
    }
    return SystemLanguage::English;
}

std::string Application::regionCode() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return detail::RegionFromLocale(value);
    }
    return {};
}

std::string Application::systemLanguageName() { return std::string(SystemLanguageName(systemLanguage())); }

// The vendor is used only together with a product name.
std::string Application::deviceModel() {
    const std::string vendor = ReadFirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    const std::string product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (product.empty()) return "PC";
    return vendor.empty() ? product : vendor + " " + product;
}

int Application::systemMemorySize() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kb = 0;
    std::string unit;
    // Reads name, number and unit at a time. "MemTotal: 16303428 kB" gives 16303428 / 1024 = 15921
    // MB.
    while (in >> key >> kb >> unit) {
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    }
    return 0;
}

std::string Application::version() { return BRICKMOR_VERSION; }

bool Application::OpenURL(std::string_view url) {
    const std::string why = detail::CheckUrl(url);
    if (!why.empty()) {
        Debug::LogError("OpenURL refused: " + why);
        return false;
    }
    // The spawner is copied under the lock and called outside it, so it may be replaced meanwhile
    // or call SetProcessSpawner itself.
    ProcessSpawner spawner;
    {
        std::lock_guard lock(S().mutex);
        spawner = S().spawner;
    }
    // The URL is one argument of its own, so no shell interprets characters such as & or ;.
    const std::vector<std::string> argv{"xdg-open", std::string(url)};
    const bool ok = spawner ? spawner(argv) : SpawnDetached(argv);
    if (!ok) Debug::LogError("OpenURL could not start xdg-open");
    return ok;
}

void Application::SetProcessSpawner(ProcessSpawner spawner) {
    std::lock_guard lock(S().mutex);
    S().spawner = std::move(spawner);
}

// Only sets a flag; isQuitting has to be polled, and CancelQuit can withdraw the request before
// then.
void Application::Quit() { gQuitting.store(true); }
bool Application::isQuitting() { return gQuitting.load(); }
void Application::CancelQuit() { gQuitting.store(false); }

CallbackToken Application::AddLogCallback(LogCallback callback) { return detail::LogHub::Add(std::move(callback)); }
