/*
 * Three plain strings held by value, so the payload refers to no scene object.
 */
#pragma once

#include <string>

#include "core/EventArgs.h"

// Payload of "SaveBlueprint".
struct BlueprintSavedEventArgs : EventArgs {
    std::string BlueprintName;
    std::string Author;
    std::string Description;
};
