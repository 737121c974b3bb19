#pragma once

#include "core/EventArgs.h"

class Paintable;

// Payload of "PaintablePainted". Components are valid for the one dispatch only.
struct PaintablePaintedEventArgs : EventArgs {
    ::Paintable* Paintable = nullptr;
};
