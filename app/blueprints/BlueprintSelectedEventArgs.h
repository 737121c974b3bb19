#pragma once

#include <string>

#include "core/EventArgs.h"

// Payload of "BlueprintSelected": the full path of the chosen picture.
struct BlueprintSelectedEventArgs : EventArgs {
    std::string Path;
};
