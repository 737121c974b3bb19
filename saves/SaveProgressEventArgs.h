#pragma once

#include <cstdint>

#include "core/EventArgs.h"

// Payload of "SaveProgress": which Root the running save is on and how far through it.
struct SaveProgressEventArgs : EventArgs {
    int32_t RootIndex = 0;  // SaveManager::RootsSaved when sent
    float Progress = 0;     // 0..1 within the current Root
};
