#pragma once
#include <map>

#include "engine/audio/IAudioBackend.h"

// Plays nothing: each voice's position advances by dt x frequency x pitch per Advance, so a voice
// ends after clip length / pitch seconds (never when looping). The headless default; tests read
// its voices.
class NullAudioBackend final : public IAudioBackend {
public:
    struct VoiceState {
        AudioVoice voice;
        double position = 0.0;  // frames
        bool paused = false;
    };

    AudioVoiceId Start(const AudioVoice& voice, double startFrame) override;
    void Update(AudioVoiceId id, const AudioVoice& voice) override;
    void Stop(AudioVoiceId id) override;
    void SetPaused(AudioVoiceId id, bool paused) override;
    bool IsPlaying(AudioVoiceId id) const override;
    bool Exists(AudioVoiceId id) const override;
    double Position(AudioVoiceId id) const override;
    void SetPosition(AudioVoiceId id, double frame) override;
    void SetListener(const AudioListenerPose& pose) override { listener_ = pose; }
    void Advance(float unscaledDeltaTime) override;
    void StopAll() override { voices_.clear(); }

    const std::map<AudioVoiceId, VoiceState>& voices() const { return voices_; }
    const AudioListenerPose& listener() const { return listener_; }

private:
    std::map<AudioVoiceId, VoiceState> voices_;
    AudioListenerPose listener_;
    AudioVoiceId nextId_ = 1;
};
