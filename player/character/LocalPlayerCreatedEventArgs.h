#pragma once
#include <string>

#include "core/EventArgs.h"
#include "engine/scene/Ref.h"

class Transform;

// Payload of "OnlinePlayLocalPlayerCreated": the local character's body and who it is.
struct LocalPlayerCreatedEventArgs : EventArgs {
    Ref<Transform> PlayerTransform;
    std::string CharacterId;
    std::string Nickname;
};
