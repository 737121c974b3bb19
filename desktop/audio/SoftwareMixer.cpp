/*
 * Sums playing voices into one interleaved stereo buffer. The control methods edit a map of voices
 * keyed by id, and Mix walks the same map to read samples, move each position on and drop voices
 * that have ended, so every access to the map takes the mutex. A voice shares ownership of its
 * clip, which keeps the samples alive while it plays. For an unknown id the setters do nothing and
 * the queries give false or 0.
 */
#include "desktop/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

void SoftwareMixer::Play(AudioVoiceId id, std::shared_ptr<const AudioClip> clip, StereoGain gain, float pitch,
                         bool loop, double startFrame) {
    // A null or empty clip leaves the map as it is, so a voice already playing under this id
    // carries on. Mix depends on this check: it dereferences the clip and divides by its frame
    // count without testing either.
    if (!clip || clip->samples() == 0) return;
    std::lock_guard lock(mutex_);
    // Replaces the whole voice, so a restart also clears a pause.
    voices_[id] = Voice{std::move(clip), gain, pitch, loop, false, std::max(0.0, startFrame)};
}

void SoftwareMixer::Set(AudioVoiceId id, StereoGain gain, float pitch, bool loop) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(id); it != voices_.end()) {
        it->second.gain = gain;
        it->second.pitch = pitch;
        it->second.loop = loop;
    }
}

void SoftwareMixer::Stop(AudioVoiceId id) {
    std::lock_guard lock(mutex_);
    voices_.erase(id);
}

void SoftwareMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void SoftwareMixer::SetPaused(AudioVoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = paused;
}

void SoftwareMixer::SetPosition(AudioVoiceId id, double frame) {
    std::lock_guard lock(mutex_);
    // Only the lower bound is enforced here. A position past the end is wrapped or ends the voice
    // in the next Mix that advances it.
    if (auto it = voices_.find(id); it != voices_.end()) it->second.position = std::max(0.0, frame);
}

bool SoftwareMixer::Exists(AudioVoiceId id) const {
    std::lock_guard lock(mutex_);
    return voices_.count(id) != 0;
}

bool SoftwareMixer::IsPaused(AudioVoiceId id) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.paused;
}

double SoftwareMixer::Position(AudioVoiceId id) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(id);
    return it == voices_.end() ? 0.0 : it->second.position;
}

size_t SoftwareMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void SoftwareMixer::Mix(float* out, int frames) {
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const AudioClip& clip = *v.clip;
        const std::vector<float>& data = clip.data();
        const int clipFrames = clip.samples();
        const size_t ch = size_t(clip.channels());
        bool finished = false;
        // A paused voice, or one with pitch at or below 0, adds nothing and keeps its place.
        if (!v.paused && v.pitch > 0.0f) {
            // Clip frames per output frame: a 44100 Hz clip on a 48000 Hz device at pitch 2 steps
            // by 1.8375.
            const double step = double(clip.frequency()) / double(outputFrequency_) * double(v.pitch);
            for (int f = 0; f < frames; ++f) {
                if (v.position >= clipFrames) {
                    if (!v.loop) {
                        finished = true;
                        break;
                    }
                    // Keeps the overshoot so loops don't drift: 100.5 in a 100-frame clip resumes
                    // at 0.5.
                    v.position = std::fmod(v.position, double(clipFrames));
                }
                const int i0 = int(v.position);
                const float t = float(v.position - i0);
                // The sample after the last one is the first again when looping, else the last.
                const int i1 = i0 + 1 < clipFrames ? i0 + 1 : (v.loop ? 0 : i0);
                const float* s0 = &data[size_t(i0) * ch];
                const float* s1 = &data[size_t(i1) * ch];
                const float left = s0[0] + (s1[0] - s0[0]) * t;
                // Mono feeds both sides; channels after the second are not read.
                const float right = ch >= 2 ? s0[1] + (s1[1] - s0[1]) * t : left;
                out[2 * f] += left * v.gain.left;
                out[2 * f + 1] += right * v.gain.right;
                v.position += step;
            }
            // Catches a voice whose last step crossed the end on the buffer's final frame, so
            // Exists turns false now and not one buffer later.
            if (!v.loop && v.position >= clipFrames) finished = true;
        }
        it = finished ? voices_.erase(it) : std::next(it);
    }
    // Clamping waits for the full sum, so loud voices of opposite sign can still cancel.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}
