/*
 * Addresses a painted decoration by two GUID texts, its item's and its own.
 */
#pragma once

#include <string>

#include "core/EventArgs.h"
#include "engine/math/Color.h"

// Payload of "DecorationPainted".
struct DecorationPaintedEventArgs : EventArgs {
    std::string MultiblockGuid;
    std::string DecorationGuid;
    ::Color Color;
};
