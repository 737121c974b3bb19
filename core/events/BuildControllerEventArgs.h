#pragma once

#include "core/EventArgs.h"

class Transform;
class GameObject;
class BuildController;

// Payload of "OnLocalPlayerCreated". Components are valid for the one dispatch only.
struct BuildControllerEventArgs : EventArgs {
    Transform* CameraTransform = nullptr;  // carries the player camera
    ::BuildController* BuildController = nullptr;
    GameObject* HammerTool = nullptr;  // scene objects of the hand tools
    GameObject* ConnectTool = nullptr;
    GameObject* PaintTool = nullptr;
    GameObject* GravityTool = nullptr;
};
