/*
 * Parses the command line, prints help or version and exits with 0, reports bad options on stderr
 * with exit code 2, and otherwise returns whatever DesktopApp::Run gives, which receives the
 * untouched argv as well.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/DesktopApp.h"
#include "desktop/DesktopOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = DesktopOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "brickmor: %s\n%s", error.c_str(), DesktopOptions::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(DesktopOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("brickmor %s\n", BRICKMOR_VERSION);
        return 0;
    }
    return DesktopApp::Run(*options, argc, argv);
}
