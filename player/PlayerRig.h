#pragma once
#include <string_view>

#include "engine/math/Vector3.h"

class Camera;
class FirstPersonController;
class GameObject;
class SmartInputManager;

// The local player as the scenes use it: a 1.8 m capsule with the input manager, the first-person
// controller and its head bob, step sounds and audio source, the player singleton, and the
// first-person camera (tagged "MainCamera") at eye height. The character model is loaded by the
// controller when the object wakes.
struct PlayerRig {
    static constexpr std::string_view kTouchControlsPath = "Prefabs/TouchControls";

    GameObject* Root = nullptr;
    FirstPersonController* Controller = nullptr;
    SmartInputManager* Input = nullptr;
    Camera* View = nullptr;

    // Registers the character templates and the on-screen controls template.
    static void RegisterTemplates();
    // Builds the player standing at `feet`. With `controllerEnabled` false the controller waits
    // until someone enables it (the build scene, once the body is placed).
    static PlayerRig Build(const Vector3& feet, bool controllerEnabled = true);
};
