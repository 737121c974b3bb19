/*
 * Keeps a table of voices by id and adds them up into one stereo buffer on each Mix call. The
 * control calls change shared state under the same lock, so a change is heard from the next Mix
 * on. Mix also moves the read positions forward and erases voices that ran out, so the setters and
 * queries accept ids that are gone.
 */
#include "desktop/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

void AudioMixer::Play(int id, std::shared_ptr<const MixerClip> clip, const VoiceParams& params, double startFrame) {
    // A null or empty clip leaves a voice already under this id untouched. Mix relies on this
    // check when it dereferences the clip and wraps by its length.
    if (!clip || clip->frames() == 0) return;
    std::lock_guard lock(mutex_);
    voices_[id] = Voice{std::move(clip), params, std::max(0.0, startFrame), false};
}

void AudioMixer::Stop(int id) {
    std::lock_guard lock(mutex_);
    voices_.erase(id);
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void AudioMixer::SetParams(int id, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(id); it != voices_.end()) it->second.params = params;
}

void AudioMixer::SetPaused(int id, bool paused) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = paused;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::max(0.0f, volume);
}

bool AudioMixer::IsPlaying(int id) const {
    std::lock_guard lock(mutex_);
    return voices_.count(id) != 0;
}

double AudioMixer::Position(int id) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(id);
    return it == voices_.end() ? 0.0 : it->second.position;
}

size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const MixerClip& clip = *v.clip;
        const int clipFrames = clip.frames();
        const int ch = clip.channels;
        bool finished = false;
        // A pitch of zero or less holds the voice where it is, as a pause does, and it stays in
        // the table.
        if (!v.paused && v.params.pitch > 0.0f) {
            // A 44100 Hz clip at 48000 Hz output and pitch 1 advances 0.91875 clip frames per
            // output frame.
            const double step = double(clip.frequency) / double(outputFrequency_) * double(v.params.pitch);
            // Constant-power pan, scaled so a centred voice plays at full gain on both sides.
            const float angle = (std::clamp(v.params.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
            const float gain = v.params.volume * master_;
            // Pan -1 gives angle 0, so left gets 1.41 times the gain and right gets none.
            const float gainL = gain * std::cos(angle) * 1.41421356f;
            const float gainR = gain * std::sin(angle) * 1.41421356f;
            for (int f = 0; f < frames; ++f) {
                if (v.position >= clipFrames) {
                    if (!v.params.loop) {
                        finished = true;
                        break;
                    }
                    // The remainder keeps the fraction, so a 100-frame loop at 100.5 goes on from
                    // 0.5 without a jump in timing.
                    v.position = std::fmod(v.position, double(clipFrames));
                }
                const int i0 = int(v.position);
                const float t = float(v.position - i0);
                int i1 = i0 + 1;
                // The last frame blends into the first when looping, otherwise into itself, so no
                // read passes the end.
                if (i1 >= clipFrames) i1 = v.params.loop ? 0 : i0;
                const float* s0 = &clip.samples[size_t(i0) * size_t(ch)];
                const float* s1 = &clip.samples[size_t(i1) * size_t(ch)];
                float left = s0[0] + (s1[0] - s0[0]) * t;
                float right = left;
                if (ch >= 2) right = s0[1] + (s1[1] - s0[1]) * t;
                out[2 * f] += left * gainL;
                out[2 * f + 1] += right * gainR;
                v.position += step;
            }
            // Catches a voice that ran out on the buffer's last frame, so IsPlaying turns false
            // now and not one Mix later.
            if (!finished && !v.params.loop && v.position >= clipFrames) finished = true;
        }
        it = finished ? voices_.erase(it) : std::next(it);
    }
    // Clamping waits until all voices are summed, so loud voices of opposite sign can still
    // cancel.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}
