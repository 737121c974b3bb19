#pragma once

#include <string_view>

// Frame pacing and quality values the game sets and the front end honours: a target frame rate
// (0: as fast as the display allows), a quality level 0..2 and a graphics tier 0..1.
class QualitySettings {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);  // negative counts as 0
    static int qualityLevel();
    static void SetQualityLevel(int level);  // clamped to 0..2
    static int graphicsTier();
    static void SetGraphicsTier(int tier);  // clamped to 0..1
    // "Tier1" or "Tier2" for tier 0 or 1.
    static std::string_view graphicsTierName();
};
