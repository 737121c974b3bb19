#pragma once

#include "core/EventArgs.h"

// Payload of "TutorialSliderChange": the tutorial slider's value.
struct TutorialSliderEventArgs : EventArgs {
    float Value = 0;
};
