#pragma once

#include "core/EventArgs.h"

class Connection;

// Payload of "RegisterConnection". Components are valid for the one dispatch only.
struct ConnectionEventArgs : EventArgs {
    ::Connection* Connection = nullptr;
};
