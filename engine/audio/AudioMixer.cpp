/*
 * Keeps decibel levels by name and turns them into the linear gain of a group on request. Groups
 * refer to parameters and parents by name, and GroupGain resolves those names at each call, so a
 * level change shows in the next gain computed and a parent may be added after its child.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace {
constexpr float kSilentDb = -80.0f;
}

AudioMixer& AudioMixer::main() {
    static AudioMixer mixer;
    return mixer;
}

void AudioMixer::ExposeParameter(std::string name, float defaultDb) {
    if (parameters_.count(name) > 0) return;
    parameters_[std::move(name)] = {defaultDb, defaultDb};
}

void AudioMixer::AddGroup(std::string group, std::string volumeParameter, std::string parent) {
    if (!volumeParameter.empty()) ExposeParameter(volumeParameter);
    groups_[std::move(group)] = {std::move(volumeParameter), std::move(parent)};
}

bool AudioMixer::SetFloat(std::string_view name, float db) {
    const auto it = parameters_.find(name);
    // NaN is refused because it would pass the silence test in DbToLinear and turn the gain of
    // each group using it into NaN.
    if (it == parameters_.end() || std::isnan(db)) return false;
    it->second.value = db;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& db) const {
    const auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    db = it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    const auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    it->second.value = it->second.defaultValue;
    return true;
}

// Multiplies levels from the group up through its parents: -6 dB under a -6 dB parent gives about
// 0.5 x 0.5 = 0.25. An unknown name ends the walk and keeps the gain so far.
float AudioMixer::GroupGain(std::string_view group) const {
    float gain = 1.0f;
    // Bounded walk: a parent cycle cannot hang the mixer.
    for (int depth = 0; depth < 16 && !group.empty(); ++depth) {
        const auto it = groups_.find(group);
        if (it == groups_.end()) break;
        if (const auto p = parameters_.find(it->second.parameter); p != parameters_.end()) {
            gain *= DbToLinear(p->second.value);
        }
        group = it->second.parent;
    }
    return gain;
}

void AudioMixer::Clear() {
    parameters_.clear();
    groups_.clear();
}

float AudioMixer::DbToLinear(float db) { return db <= kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f); }

float AudioMixer::LinearToDb(float linear) {
    // 0.0001 is exactly -80 dB (20 x log10), so both conversions share one floor.
    return linear <= 0.0001f ? kSilentDb : std::max(kSilentDb, 20.0f * std::log10(linear));
}
