#pragma once
#include <vector>

#include "engine/audio/AudioVoice.h"

// The sound output. The engine starts, updates and stops voices; a backend plays them. Called on
// the main thread; a backend that mixes on another thread does its own locking.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    // Starts a voice at `startFrame` of its clip (fractional frames allowed).
    virtual AudioVoiceId Start(const AudioVoice& voice, double startFrame) = 0;
    // New parameters of a running voice (volume, pitch, position...).
    virtual void Update(AudioVoiceId id, const AudioVoice& voice) = 0;
    virtual void Stop(AudioVoiceId id) = 0;
    virtual void SetPaused(AudioVoiceId id, bool paused) = 0;
    // False once the voice reached its end (not looping), was stopped or is paused.
    virtual bool IsPlaying(AudioVoiceId id) const = 0;
    // True while the voice exists and is neither finished nor stopped (paused counts).
    virtual bool Exists(AudioVoiceId id) const = 0;
    // Playback position in clip frames.
    virtual double Position(AudioVoiceId id) const = 0;
    virtual void SetPosition(AudioVoiceId id, double frame) = 0;
    virtual void SetListener(const AudioListenerPose& pose) = 0;
    // Called once a frame with the frame's unscaled time: sound runs in real time, whatever timeScale.
    // A backend fed by a device clock may ignore it.
    virtual void Advance(float unscaledDeltaTime) = 0;
    virtual void StopAll() = 0;
};
