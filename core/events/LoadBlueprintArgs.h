#pragma once

#include "core/EventArgs.h"
#include "core/records/BlueprintSave.h"

// Payload of "LoadBlueprint": what to build, whether the loading panel shows meanwhile, and whether
// the first body built is handed to the gravity tool ("StopRigidbody") afterwards.
struct LoadBlueprintArgs : EventArgs {
    BlueprintSave Blueprint;
    bool ShowLoadingPanel = false;
    bool StopAfterSpawn = false;
};
