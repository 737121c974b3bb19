#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/EventArgs.h"

// Payload of "CaptureScreenshotOfBlueprint": the compressed blueprint and the name of its picture.
struct BlueprintScreenshotEventArgs : EventArgs {
    std::vector<uint8_t> Data;
    std::string Name;
};
