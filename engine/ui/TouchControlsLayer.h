#pragma once
#include "engine/scene/Behaviour.h"

// Marks the root object of a touch-controls layer (the joystick, touchpad and buttons below it).
class TouchControlsLayer final : public Behaviour {};
