#pragma once

#include <string>

#include "core/EventArgs.h"
#include "engine/math/Vector3.h"

// Payload of "CenterOfMassChanged".
struct CenterOfMassChangedArgs : EventArgs {
    std::string RootId;  // the Root's GUID text
    Vector3 CenterOfMass;  // in the body's local frame
};
