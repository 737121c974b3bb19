#pragma once

#include <cstdint>

#include "core/EventArgs.h"

class GameObject;

// Payload of "OnNewRootCreated". Components are valid for the one dispatch only.
struct NewRootCreatedEventArgs : EventArgs {
    GameObject* RootObject = nullptr;  // the new Root's scene object
    int32_t OnlineId = 0;  // 0 = let the online layer choose
    bool FromNetwork = false;  // repeats a Root made by a peer
    int32_t OwnerActor = -1;  // -1 = none
    int32_t GroupId = 0;  // online group
    bool HasRootData = false;  // set only by the online root-data handler
    int32_t RootDataNumber = 0;
};
