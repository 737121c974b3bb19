#pragma once

struct HoverEngineSave {
    float Height = 0;  // the hover level
    bool IsOn = false;
};
