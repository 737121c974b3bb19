#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

// Writes one picture of the screen when it starts, "screen" + a random number + ".png" in the data
// folder. No scene carries it (it would leave a file at each start).
class CaptureScreenshot final : public Behaviour {
public:
    void Start() override;

private:
    Routine Capture();
};
