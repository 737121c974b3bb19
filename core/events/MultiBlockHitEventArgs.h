#pragma once

#include "core/EventArgs.h"

class MultiBlock;

// Payload of "DeleteMultiblock". Components are valid for the one dispatch only.
struct MultiBlockHitEventArgs : EventArgs {
    ::MultiBlock* MultiBlock = nullptr;
    bool Announce = false;  // the deletion is to be announced to the peers
};
