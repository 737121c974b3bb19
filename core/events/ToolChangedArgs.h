#pragma once

#include "app/services/ItemType.h"
#include "core/EventArgs.h"

class IBuildTool;

// Payload of "OnControlSelected". Components are valid for the one dispatch only.
struct ToolChangedArgs : EventArgs {
    IBuildTool* Tool = nullptr;  // the now current tool
    ::ItemType ItemType = ::ItemType::WoodBlock;  // the selected kind
};
