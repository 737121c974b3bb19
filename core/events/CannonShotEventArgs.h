#pragma once

#include "core/EventArgs.h"

class Transform;
class Component;

// Payload of "OnCannonShoot". Components are valid for the one dispatch only.
struct CannonShotEventArgs : EventArgs {
    Transform* Muzzle = nullptr;
    float RecoilForce = 0;
    float RayLength = 0;
    Component* Sender = nullptr;  // the cannon component
};
