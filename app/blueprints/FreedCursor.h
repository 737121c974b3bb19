#pragma once

#include "engine/scene/Ref.h"

class SmartInputManager;

// A popup's hold on the mouse: freed while the popup is open, locked again on close only when the
// popup was the one that freed it.
class FreedCursor {
public:
    void Free();
    void Restore();

private:
    Ref<SmartInputManager> input_;
    bool relock_ = false;
};
