#pragma once
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Camera;

// Sets its camera's depth texture mode to depth whenever it is enabled.
class EnableCameraDepthMode final : public Behaviour {
public:
    void OnEnable() override;
};

// Looks at the main camera every frame.
class FaceCamera final : public Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    Ref<Transform> camera_;
};

// Faces the same way as the camera (its forward and up), every frame.
class CameraFacingBillboard final : public Behaviour {
public:
    Ref<Camera> m_Camera;
    bool autoInit = false;
    void Awake() override;
    void Update() override;
};

// Turns about the vertical axis only, towards the main camera, after every frame.
class LookAtCamera final : public Behaviour {
public:
    void LateUpdate() override;
};

// The settings record of a multi-mode camera controller of the scenes.
class CameraSetting final : public Behaviour {
public:
    struct Mode {
        float distance = 5.0f;
        float height = 2.0f;
        float sensitivity = 1.0f;
        bool enabled = true;
    };
    std::string inputMouseX = "Mouse X";
    std::string inputMouseY = "Mouse Y";
    std::string inputMouseScrollWheel = "Mouse ScrollWheel";
    KeyCode cameraSwitchKey = KeyCode::C;
    Mode firstPerson, followPlayer, orbital, OrbitalThatFollows, fixedPoint;
};
