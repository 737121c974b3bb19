#pragma once

#include <string>

#include "engine/input/KeyCode.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

// A key writes a picture of the screen into the data folder: prefix + a number counting from 0 in
// each run (earlier runs' files are overwritten). F12, since C crouches and switches the seat camera.
class SaveScreenshot final : public Behaviour {
public:
    std::string screenFilePrefix = "screenshot_";
    int Counter = 0;
    ::KeyCode Key = KeyCode::F12;

    void Update() override;

private:
    Routine Capture(std::string fileName);
};
