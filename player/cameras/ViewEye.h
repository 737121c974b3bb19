#pragma once
#include "engine/scene/Behaviour.h"

class Camera;

// The eye every ray-casting tool aims from: each frame it takes the pose of the camera the player
// sees through, so a tap aims where the player looks, on foot, in a seat or flying. Switched off,
// it stays where someone else put it (a scripted build aiming on its own).
class ViewEye final : public Behaviour {
public:
    // The camera drawn last onto the screen (a seat's camera over the first-person one), or none.
    static Camera* ViewCamera();
    // Puts the eye on the view camera now.
    void Follow();

    void LateUpdate() override { Follow(); }
};
