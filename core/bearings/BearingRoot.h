#pragma once

#include <cstdint>

#include "core/SerializableGuid.h"

class GameObject;
class Rigidbody;
class Root;

// A new Root with its body, made to hang on a bearing of a base Root: registered, and announced as
// created in the base's online group with that group's owner. Its place and joint are the caller's.
struct BearingRoot {
    GameObject* Object = nullptr;
    Rigidbody* Body = nullptr;
    ::Root* Root = nullptr;
    int32_t GroupId = -1;  // the base's group; -1 when the base is not online

    static BearingRoot Create(const ::Root& baseRoot, const SerializableGuid& guid, bool fromNetwork, int32_t onlineId);
};
