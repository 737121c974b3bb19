#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "desktop/audio/SoftwareMixer.h"
#include "engine/audio/IAudioBackend.h"

// The engine's sound output on an SDL audio device: voices go to a SoftwareMixer that the
// device's callback pulls from. Spatial voices are panned and attenuated for the listener when
// started, updated or when the listener moves.
class SdlAudioBackend final : public IAudioBackend {
public:
    SdlAudioBackend() = default;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;
    ~SdlAudioBackend() override;

    /// Opens the default output device (stereo float); false with the reason in `error`.
    [[nodiscard]] bool Open(std::string& error);

    AudioVoiceId Start(const AudioVoice& voice, double startFrame) override;
    void Update(AudioVoiceId id, const AudioVoice& voice) override;
    void Stop(AudioVoiceId id) override;
    void SetPaused(AudioVoiceId id, bool paused) override;
    bool IsPlaying(AudioVoiceId id) const override;
    bool Exists(AudioVoiceId id) const override;
    double Position(AudioVoiceId id) const override;
    void SetPosition(AudioVoiceId id, double frame) override;
    void SetListener(const AudioListenerPose& pose) override;
    void Advance(float) override;  // the device clock drives playback
    void StopAll() override;

private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    SoftwareMixer mixer_{48000};
    uint32_t device_ = 0;
    AudioListenerPose listener_;
    std::unordered_map<AudioVoiceId, AudioVoice> voices_;  // the parameters, to re-pan on listener moves
    AudioVoiceId nextId_ = 1;
};
