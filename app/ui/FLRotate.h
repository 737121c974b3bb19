#pragma once
#include "engine/scene/Behaviour.h"

// A smooth spinner: `rotateSpeed` degrees a second, clockwise as seen on screen.
class FLRotate final : public Behaviour {
public:
    float rotateSpeed = 300;

    void Update() override;
};
