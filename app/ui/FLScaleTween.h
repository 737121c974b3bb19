#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

// A breathing decoration: after `delay` it scales the object (local space) towards `scaleSize`
// over `animatTime` with an ease-in sine, then back, for ever.
class FLScaleTween final : public Behaviour {
public:
    float delay = 0;
    Vector3 scaleSize = Vector3::one;
    float animatTime = 0.5f;

    void Start() override;

    // The scale `seconds` into the loop, from `from`: ease-in sine out, the same curve back.
    static Vector3 ScaleAt(const Vector3& from, const Vector3& to, float animatTime, float seconds);

private:
    Routine Run();
};
