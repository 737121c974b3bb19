#pragma once
#include "engine/input/CursorLockMode.h"

// What the game wants of the system cursor; the desktop applies it each frame.
class Cursor {
public:
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool visible);
};
