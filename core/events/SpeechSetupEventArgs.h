/*
 * Carries the text and voice settings of one speaking item; BaseFrequency is 220 unless the sender
 * sets it.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/EventArgs.h"

// Payload of "SpeechBlockUpdate".
struct SpeechSetupEventArgs : EventArgs {
    std::string MultiblockGuid;
    std::string Text;
    int32_t BaseFrequency = 220;
    int32_t Voice = 0;
};
