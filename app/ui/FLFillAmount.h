#pragma once
#include "engine/scene/Behaviour.h"

// A dial that empties as its object turns: the image on the same object shows
// |z angle / 360 - 0.5| of itself (half at 0 degrees, empty at 180, half again at 360).
class FLFillAmount final : public Behaviour {
public:
    void Update() override;

    static float FillFor(float zDegrees);
};
