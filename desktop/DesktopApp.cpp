#include "desktop/DesktopApp.h"

int DesktopApp::Run(const DesktopOptions&, int, char**) { return 0; }
