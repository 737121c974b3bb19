#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/audio/AudioVoice.h"

class AudioClip;

// Mixes playing clips into interleaved stereo floats at the device rate: linear resampling by
// clip rate and pitch, a left and right gain per voice, summed and clipped to [-1, 1].
// The audio thread calls Mix; the main thread everything else. One lock guards the voices; Mix
// holds it for one device buffer.
class SoftwareMixer {
public:
    explicit SoftwareMixer(int outputFrequency = 48000) : outputFrequency_(outputFrequency) {}

    int outputFrequency() const { return outputFrequency_; }

    /// Starts (or restarts) voice `id` at `startFrame` of `clip`.
    void Play(AudioVoiceId id, std::shared_ptr<const AudioClip> clip, StereoGain gain, float pitch, bool loop,
              double startFrame);
    void Set(AudioVoiceId id, StereoGain gain, float pitch, bool loop);
    void Stop(AudioVoiceId id);
    void StopAll();
    void SetPaused(AudioVoiceId id, bool paused);
    void SetPosition(AudioVoiceId id, double frame);
    /// True until the voice ends (not looping) or is stopped; paused voices still exist.
    bool Exists(AudioVoiceId id) const;
    bool IsPaused(AudioVoiceId id) const;
    /// Read position in clip frames; 0 for a voice that does not exist.
    double Position(AudioVoiceId id) const;
    size_t voiceCount() const;

    /// Writes `frames` stereo frames (2 * frames floats) into `out`, replacing what is there.
    /// Voices that reach their end are dropped.
    void Mix(float* out, int frames);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        StereoGain gain;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        double position = 0.0;  // clip frames
    };

    mutable std::mutex mutex_;
    std::unordered_map<AudioVoiceId, Voice> voices_;
    int outputFrequency_;
};
