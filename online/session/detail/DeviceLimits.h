#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace session_detail {

// What the setup popups offer; a peer's number outside it is clamped in.
constexpr int32_t kSensorRayMin = 1, kSensorRayMax = 20;
constexpr int32_t kJetForceMin = 0, kJetForceMax = 20;
constexpr int32_t kShieldMin = 1, kShieldMax = 10;
constexpr int32_t kSpeechFrequencyMin = 60, kSpeechFrequencyMax = 400;
constexpr int32_t kSpeechVoiceMax = 1;  // natural, whisper
// Longest texts a peer may put on a sign or a speech block (bytes, cut at a character).
constexpr size_t kSignTextMax = 1000, kSpeechTextMax = 500;
constexpr int32_t kBlockSideMax = 5;

inline std::string Capped(std::string text, size_t max) {
    if (text.size() <= max) return text;
    size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text;
}

}  // namespace session_detail
