#pragma once

#include "core/EventArgs.h"

class Root;

// Payload of "RegisterRoot". Components are valid for the one dispatch only.
struct RootEventArgs : EventArgs {
    ::Root* Root = nullptr;
};
