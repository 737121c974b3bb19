#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

// A ticking spinner: every `skipTime` seconds the object jumps `skipAngle` degrees clockwise as
// seen on screen (about its negative forward axis).
class FLRotateSkip final : public Behaviour {
public:
    float skipTime = 0.1f;
    float skipAngle = 45;

    void Start() override;

private:
    Routine Tick();
};
