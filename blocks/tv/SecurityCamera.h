#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Camera;

// On the Camera item: the camera that films into a linked TV's picture buffer.
class SecurityCamera final : public Behaviour {
public:
    Ref<::Camera> Camera;
};
