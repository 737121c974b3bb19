#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Camera;

// On the Camera item: the camera that films into a linked TV's picture buffer. The camera films only
// while it has a picture buffer to film into; unlinked it would draw over the player's screen.
class SecurityCamera final : public Behaviour {
public:
    Ref<::Camera> Camera;

    // Before the frame is drawn: the camera is enabled exactly while it has a target texture.
    void LateUpdate() override;
};
