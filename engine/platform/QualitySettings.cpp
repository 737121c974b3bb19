/*
 * Holds three independent settings in atomics, so threads can read and set them without a lock.
 * The setters force values into range, so the getters return them unchecked.
 */
#include "engine/platform/QualitySettings.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<int> gTargetFrameRate{0};
// Starts at the top of its range, as does the tier below.
std::atomic<int> gQualityLevel{2};
std::atomic<int> gGraphicsTier{1};
}  // namespace

int QualitySettings::targetFrameRate() { return gTargetFrameRate.load(); }
void QualitySettings::SetTargetFrameRate(int framesPerSecond) { gTargetFrameRate = std::max(0, framesPerSecond); }
int QualitySettings::qualityLevel() { return gQualityLevel.load(); }
// For example 7 is stored as 2 and -1 as 0.
void QualitySettings::SetQualityLevel(int level) { gQualityLevel = std::clamp(level, 0, 2); }
int QualitySettings::graphicsTier() { return gGraphicsTier.load(); }
void QualitySettings::SetGraphicsTier(int tier) { gGraphicsTier = std::clamp(tier, 0, 1); }
std::string_view QualitySettings::graphicsTierName() { return graphicsTier() == 0 ? "Tier1" : "Tier2"; }
