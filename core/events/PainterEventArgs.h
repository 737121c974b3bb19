#pragma once

#include "core/EventArgs.h"

class StandardPainter;

// Payload of "StandardPainted". Components are valid for the one dispatch only.
struct PainterEventArgs : EventArgs {
    StandardPainter* Painter = nullptr;
};
