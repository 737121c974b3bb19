#pragma once
#include "desktop/DesktopOptions.h"

// The program: sets up the engine, the window and the services, runs the frame loop.
class DesktopApp {
public:
    /// Returns the process exit code.
    static int Run(const DesktopOptions& options, int argc, char** argv);
};
