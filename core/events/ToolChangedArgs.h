#pragma once

#include "core/EventArgs.h"
#include "app/services/ItemType.h"

class IBuildTool;

// Payload of "OnControlSelected". Components are valid for the one dispatch only.
struct ToolChangedArgs : EventArgs {
    IBuildTool* Tool = nullptr;  // the now current tool
    ::ItemType ItemType = ::ItemType::WoodBlock;  // the selected kind
};
