#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "desktop/audio/MixerClip.h"
#include "desktop/audio/VoiceParams.h"

// A small software mixer: voices of MixerClips resampled (linear) to the device rate, panned,
// summed and clipped into interleaved stereo floats. The audio thread calls Mix; everything else is
// called from the main thread. One lock guards the voices; Mix holds it for one buffer.
class AudioMixer {
public:
    explicit AudioMixer(int outputFrequency = 48000) : outputFrequency_(outputFrequency) {}

    int outputFrequency() const { return outputFrequency_; }

    /// Starts (or restarts) voice `id` from `startFrame` of `clip`.
    void Play(int id, std::shared_ptr<const MixerClip> clip, const VoiceParams& params, double startFrame = 0.0);
    void Stop(int id);
    void StopAll();
    void SetParams(int id, const VoiceParams& params);
    void SetPaused(int id, bool paused);
    void SetMasterVolume(float volume);
    /// True while the voice has frames left (or loops); paused voices still count as playing.
    bool IsPlaying(int id) const;
    /// The voice's read position in clip frames; 0 for unknown voices.
    double Position(int id) const;
    size_t voiceCount() const;

    /// Writes `frames` stereo frames into `out` (2 * frames floats), replacing what is there.
    /// Finished voices are dropped.
    void Mix(float* out, int frames);

private:
    struct Voice {
        std::shared_ptr<const MixerClip> clip;
        VoiceParams params;
        double position = 0.0;  // in clip frames
        bool paused = false;
    };

    mutable std::mutex mutex_;
    std::unordered_map<int, Voice> voices_;
    int outputFrequency_;
    float master_ = 1.0f;
};
