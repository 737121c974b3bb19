#pragma once

#include "core/EventArgs.h"

// One session state: Enter adds what the state listens to, Exit removes exactly that.
class OnlinePlayBehaviour {
public:
    virtual ~OnlinePlayBehaviour() = default;
    virtual void Enter(const EventArgs& args) = 0;
    virtual void Exit() = 0;
};
