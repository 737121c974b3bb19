#pragma once

#include "core/EventArgs.h"

class MultiBlock;

// Payload of "RegisterMultiblock". Components are valid for the one dispatch only.
struct MultiBlockRefEventArgs : EventArgs {
    ::MultiBlock* MultiBlock = nullptr;
};
