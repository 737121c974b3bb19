#pragma once

#include <string>

#include "core/EventArgs.h"

// Which map to open ("OpenCustomMap"): its folder name and the name players see.
struct MapEventArgs : EventArgs {
    std::string ID;
    std::string Name;
};
