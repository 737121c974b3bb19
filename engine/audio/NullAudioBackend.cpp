/*
 * Simulates playback without output by moving a frame position for each voice in a map. Being in
 * the map is what makes a voice exist: Stop and Advance erase entries, and calls with an erased id
 * change nothing.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

AudioVoiceId NullAudioBackend::Start(const AudioVoice& voice, double startFrame) {
    if (!voice.clip) return 0;
    // Ids count up from 1 and are not reused, so 0 can mean no voice and a stale id cannot reach a
    // newer one.
    const AudioVoiceId id = nextId_++;
    voices_[id] = {voice, std::max(0.0, startFrame), false};
    return id;
}

void NullAudioBackend::Update(AudioVoiceId id, const AudioVoice& voice) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.voice = voice;
}

void NullAudioBackend::Stop(AudioVoiceId id) { voices_.erase(id); }

void NullAudioBackend::SetPaused(AudioVoiceId id, bool paused) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = paused;
}

bool NullAudioBackend::IsPlaying(AudioVoiceId id) const {
    const auto it = voices_.find(id);
    return it != voices_.end() && !it->second.paused;
}

bool NullAudioBackend::Exists(AudioVoiceId id) const { return voices_.count(id) > 0; }

double NullAudioBackend::Position(AudioVoiceId id) const {
    const auto it = voices_.find(id);
    return it == voices_.end() ? 0.0 : it->second.position;
}

void NullAudioBackend::SetPosition(AudioVoiceId id, double frame) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.position = std::max(0.0, frame);
}

void NullAudioBackend::Advance(float unscaledDeltaTime) {
    if (unscaledDeltaTime <= 0.0f) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        VoiceState& v = it->second;
        const double frames = v.voice.clip->samples();
        // Half a second at 44100 Hz and pitch 2 moves 44100 frames.
        if (!v.paused) v.position += static_cast<double>(unscaledDeltaTime) * v.voice.clip->frequency() * v.voice.pitch;
        if (v.position >= frames) {
            // Wrapping keeps the overshoot: position 250 in a 100-frame clip becomes 50. An empty
            // clip cannot wrap, since fmod by 0 is NaN, so it is removed even when looping.
            if (v.voice.loop && frames > 0) {
                v.position = std::fmod(v.position, frames);
            } else {
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}
