#pragma once
#include <cstdint>

#include "core/EventArgs.h"
#include "engine/scene/Ref.h"

class GameObject;

// "OnlinePlayRemotePlayerCreated": a remote player's new character object.
struct RemotePlayerCreatedArgs : EventArgs {
    Ref<GameObject> Player;
    int32_t Actor = 0;
};
