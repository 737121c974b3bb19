#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/math/Mathf.h"

namespace {

float gVolume = 1.0f;

// Live listeners in the order they became live; the first one hears.
std::vector<AudioListener*>& Live() {
    static auto* live = new std::vector<AudioListener*>();  // outlives scene teardown at exit
    return *live;
}

}  // namespace

float AudioListener::volume() { return gVolume; }
void AudioListener::SetVolume(float volume) { gVolume = Mathf::Clamp01(volume); }

AudioListener* AudioListener::main() { return Live().empty() ? nullptr : Live().front(); }

void AudioListener::OnEnable() {
    auto& live = Live();
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void AudioListener::OnDisable() { std::erase(Live(), this); }
