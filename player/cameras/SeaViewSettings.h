#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

class Transform;

// What the map camera reads of the scene's sea-view setup (limits are distances from the start).
struct SeaViewSettings {
    Ref<Transform> dragPlane;
    Vector3 cameraLookPos;
    Vector3 cameraRotation;  // Euler degrees
    float DistanceOfCameraToSea = 30.0f;
    float CameraLeftLimitDis = 30.0f, CameraRightLimitDis = 30.0f, CameraForwardLimitDis = 30.0f,
          CameraBackLimitDis = 30.0f;
    float CameraFarLimitDis = 5.0f, CameraNearLimitDis = 5.0f;
    bool Is2DCamera = true;
};

// The sea-view setup of a scene (on its object "SeaManager"); the app layer implements it.
class ISeaViewSetup {
public:
    static constexpr const char* kObjectName = "SeaManager";
    virtual ~ISeaViewSetup() = default;
    virtual const SeaViewSettings& seaView() const = 0;
};

// The map view's touch controller, as the map camera sees it; the app layer implements and
// installs it while it lives.
class ITouchDragPanel {
public:
    virtual ~ITouchDragPanel() = default;
    // Fingers resting on the drag panel.
    virtual int checkFingerDown() const = 0;

    static ITouchDragPanel* Current() { return owner_ ? current_ : nullptr; }
    static void Install(ITouchDragPanel* panel, Object* owner) {
        current_ = panel;
        owner_ = Ref<Object>(owner);
    }

private:
    static inline ITouchDragPanel* current_ = nullptr;
    static inline Ref<Object> owner_;
};
