// Runs the headless frame loop of an empty scene for a number of frames and says what it did.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/platform/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;  // frames are pinned: the run is the same on any machine
// Highest value --frames takes; ParseFrames enforces it and the error message prints it. It fits a
// long of 32 bits as well as one of 64.
constexpr long kMaxFrames = 100000000;

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: brickmor-headless [--frames N] [--data-dir DIR] [--help] [--version]\n"
                 "Runs the engine's frame loop of an empty scene without a window.\n"
                 "  --frames N      frames to run at 1/60 s each (default 10)\n"
                 "  --data-dir DIR  data folder (else $BRICKMOR_DATA, else the XDG data folder)\n"
                 "  --help          this text\n"
                 "  --version       the program's version\n");
}

// The whole text must be one number: from_chars stops at the first character it can't use, so
// "12x" leaves end short of the text's end and fails. Empty text, a leading space and a plus sign
// fail too, while "-5" parses and is then refused by the range check. On failure out keeps its old
// value.
bool ParseFrames(std::string_view text, long& out) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > kMaxFrames) return false;
    out = value;
    return true;
}

}  // namespace

// Arguments are checked in full before the engine starts, so help, version and bad input return
// before Application::Init. The exit code is 2 for a bad argument and 0 otherwise.
int main(int argc, char** argv) {
    long frames = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("brickmor-headless %s\n", Application::version().c_str());
            return 0;
        }
        if (arg == "--frames" || arg.starts_with("--frames=")) {
            std::string_view value;
            if (arg == "--frames") {
                if (i + 1 >= argc) {
                    std::fprintf(stderr, "brickmor-headless: --frames needs a number\n");
                    return 2;
                }
                // Advancing i takes the value out of the loop, which would otherwise report it as
                // an unknown argument. Whatever follows is taken as the value, so "--frames
                // --help" ends in the number error.
                value = argv[++i];
            } else {
                // Nine is the length of "--frames=". With nothing after it the value is empty, and
                // ParseFrames refuses it.
                value = arg.substr(9);
            }
            if (!ParseFrames(value, frames)) {
                std::fprintf(stderr, "brickmor-headless: --frames wants a whole number from 0 to %ld, not \"%.*s\"\n",
                             kMaxFrames, static_cast<int>(value.size()), value.data());
                return 2;
            }
            continue;
        }
        if (arg == "--data-dir") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "brickmor-headless: --data-dir needs a folder\n");
                return 2;
            }
            ++i;  // read by Application::Init
            continue;
        }
        if (arg.starts_with("--data-dir=")) continue;
        std::fprintf(stderr, "brickmor-headless: unknown argument \"%s\"\n", argv[i]);
        PrintUsage(stderr);
        return 2;
    }

    Application::Init(argc, argv);
    long fixedSteps = 0;
    // The hook writes to fixedSteps by reference, so the counter is declared before the token and
    // outlives it. Registering ahead of the loop lets the count start with the first frame.
    const CallbackToken counter = Engine::AddFixedStepHook([&fixedSteps] { ++fixedSteps; });
    // With --frames 0 no step runs and the summary is still printed; the default 10 frames pass in
    // about 0.167 s.
    for (long f = 0; f < frames; ++f) Engine::Step(kFrameSeconds);

    std::printf("brickmor-headless %s: ran %ld frames of the empty scene \"%s\" (%.3f s simulated, %ld fixed steps of "
                "%.3f s)\n",
                Application::version().c_str(), frames, SceneManager::GetActiveScene().name().c_str(),
                static_cast<double>(Time::time()), fixedSteps, static_cast<double>(Time::fixedDeltaTime()));
    std::printf("data folder: %s\n", Application::persistentDataPath().c_str());
    return 0;
}
