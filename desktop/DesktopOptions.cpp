/*
 * Turns the command line into a DesktopOptions value, or into an error text and no value. Parse
 * walks the arguments once from left to right, splits off any "=value" part, and stops at the
 * first argument it cannot accept. A repeated option overwrites the earlier one. Rules that join
 * two options are checked after the walk, so their order does not matter. Usage is separate,
 * hand-written text that has to be kept in step with Parse.
 */
#include "desktop/DesktopOptions.h"

#include <charconv>
#include <string>

namespace {

// The screens are laid out for 800 x 600 and up.
constexpr int kMinWidth = 800, kMinHeight = 600, kMaxSide = 16384;

// Accepts the text only if all of it is one decimal number that fits an int and is at least
// `minimum`. So "12a", "+5", " 5", empty text and an overflowing number all fail. `out` is written
// only on success.
bool ReadCount(const std::string& text, int minimum, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < minimum) return false;
    out = value;
    return true;
}

}  // namespace

// Each element must be an option or an option's value; the program's own name would be refused as
// unknown. `error` is set whenever the result is empty.
std::optional<DesktopOptions> DesktopOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    DesktopOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        // A copy, because the name is cut at "=" below while args[i] keeps the full text for the
        // unknown-option message.
        std::string arg = args[i];
        std::string value;
        bool hasInlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            // Only the first "=" splits, so "--level=a=b.json" gives the value "a=b.json". Short
            // options are not split: "-h=1" ends up as unknown.
            if (const size_t eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasInlineValue = true;
            }
        }
        // Options that take a value accept "--opt value" and "--opt=value".
        auto takeValue = [&](const char* what) -> bool {
            // An inline value counts even when it is empty, as in "--level=", which is why callers
            // that need text test for an empty value themselves.
            if (hasInlineValue) return true;
            if (i + 1 >= args.size()) {
                error = arg + " needs " + what;
                return false;
            }
            // Advancing `i` here keeps the loop from reading the value as an option of its own.
            // The next argument is taken as it stands, even if it begins with dashes.
            value = args[++i];
            return true;
        };
        auto noValue = [&]() -> bool {
            // Tests the flag and not the text, so "--touch=" is refused just like "--touch=1".
            if (!hasInlineValue) return true;
            error = arg + " takes no value";
            return false;
        };
        // Help and version only set a flag and parsing goes on, so a bad argument later on still
        // makes the whole parse fail.
        if (arg == "--help" || arg == "-h") {
            if (!noValue()) return std::nullopt;
            o.help = true;
        } else if (arg == "--version") {
            if (!noValue()) return std::nullopt;
            o.version = true;
        } else if (arg == "--headless") {
            if (!noValue()) return std::nullopt;
            o.headless = true;
        } else if (arg == "--touch") {
            if (!noValue()) return std::nullopt;
            o.touch = true;
        } else if (arg == "--verbose") {
            if (!noValue()) return std::nullopt;
            o.verbose = true;
        } else if (arg == "--data-dir") {
            if (!takeValue("a folder")) return std::nullopt;
            if (value.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            o.dataDir = value;
        } else if (arg == "--frames") {
            if (!takeValue("a number of frames")) return std::nullopt;
            if (!ReadCount(value, 1, o.frames)) {
                error = "--frames needs a whole number of at least 1, not \"" + value + "\"";
                return std::nullopt;
            }
        } else if (arg == "--screenshot") {
            if (!takeValue("a file name")) return std::nullopt;
            if (value.empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            o.screenshotPath = value;
        } else if (arg == "--online") {
            if (!noValue()) return std::nullopt;
            o.online = true;
        } else if (arg == "--skip-menus") {
            if (!noValue()) return std::nullopt;
            o.skipMenus = true;
        } else if (arg == "--online-address" || arg == "--online-upload" || arg == "--ui-script") {
            // Three options share this branch, and the assignment at its end picks the member by
            // name. `onlineUpload` is the fallback there, so another name added to this condition
            // needs its own case.
            if (!takeValue(arg == "--ui-script" ? "a file name" : "an address")) return std::nullopt;
            if (value.empty()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            (arg == "--ui-script" ? o.uiScriptPath : arg == "--online-address" ? o.onlineAddress : o.onlineUpload) = value;
        } else if (arg == "--maps-api" || arg == "--maps-archives") {
            if (!takeValue("an address")) return std::nullopt;
            (arg == "--maps-api" ? o.mapsApi : o.mapsArchives) = value;
        } else if (arg == "--level") {
            if (!takeValue("a file name")) return std::nullopt;
            if (value.empty()) {
                error = "--level needs a file name";
                return std::nullopt;
            }
            o.levelPath = value;
        } else if (arg == "--window-size") {
            if (!takeValue("a size")) return std::nullopt;
            // Splits at the first lower-case "x". "800x600x2" leaves "600x2" as the height, which
            // ReadCount refuses because of the characters after the number.
            const size_t x = value.find('x');
            // The minimums are checked while reading and the upper limit afterwards, for both
            // sides. The width may already be stored when the height fails, but `o` is then
            // dropped with the empty result.
            if (x == std::string::npos || !ReadCount(value.substr(0, x), kMinWidth, o.width) ||
                !ReadCount(value.substr(x + 1), kMinHeight, o.height) || o.width > kMaxSide || o.height > kMaxSide) {
                error = "--window-size needs WIDTHxHEIGHT of at least " + std::to_string(kMinWidth) + "x" +
                        std::to_string(kMinHeight) + ", not \"" + value + "\"";
                return std::nullopt;
            }
        } else if (arg == "--bench-boxes") {
            if (!takeValue("a number of boxes")) return std::nullopt;
            if (!ReadCount(value, 1, o.benchBoxes)) {
                error = "--bench-boxes needs a whole number of at least 1, not \"" + value + "\"";
                return std::nullopt;
            }
        } else {
            // Quotes the argument as it was typed, including any "=value" part.
            error = "unknown option \"" + args[i] + "\"";
            return std::nullopt;
        }
    }
    // ReadCount refuses counts below 1, so a positive number here means the option was given. The
    // test waits until all arguments are read, so it catches both orders.
    if (o.headless && o.benchBoxes > 0) {
        error = "--bench-boxes draws with OpenGL and cannot run --headless";
        return std::nullopt;
    }
    return o;
}

// Nothing here is generated from Parse: a new option, or a new default such as the window size,
// has to be written in by hand. The adjacent literals join into one string, so each line carries
// its own line break.
std::string DesktopOptions::Usage() {
    return "Usage: brickmor [options]\n"
           "  --data-dir DIR     keep saves, settings and mods in DIR\n"
           "  --headless         run the frame loop without a window, OpenGL or sound\n"
           "  --frames N         quit after N frames\n"
           "  --screenshot FILE  write the last frame as a PNG picture, then quit\n"
           "  --touch            play with the on-screen controls instead of keys and mouse\n"
           "  --window-size WxH  open the window (or the headless screen) at W x H pixels (1280x720)\n"
           "  --skip-menus       start in the big world's build scene instead of the menus\n"
           "  --online           open the online screens over the start scene\n"
           "  --online-address HOST:PORT  the room service to connect to\n"
           "  --online-upload URL         the room-save endpoint\n"
           "  --maps-api URL     the map catalogue (its \"/system/api/\" address)\n"
           "  --maps-archives URL  where the map archives are (its \"/maps/\" address)\n"
           "  --ui-script FILE   run the UI steps of FILE (clicks, typing, waits, screenshots)\n"
           "  --level FILE       start in the level saved in FILE (a level's JSON text)\n"
           "  --bench-boxes N    time N boxes drawn one by one and as one combined mesh\n"
           "  --verbose          print every log line, not only warnings and errors\n"
           "                     (all of them are in brickmor.log in the data folder)\n"
           "  --help             show this text\n"
           "  --version          show the program's version\n";
}
