/*
 * Holds a speech block's text with its whole-number frequency and voice.
 */
#pragma once

#include <cstdint>
#include <string>

struct SpeechBlockSave {
    std::string Text;
    int32_t BaseFrequency = 0;
    int32_t Voice = 0;
};
