#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/scene/Behaviour.h"

class AudioClip;

// Plays a clip at its object's position. With playOnAwake (default on) the clip starts when the
// source becomes live; disabling or destroying the source stops it. Settings apply to playing
// voices from the next frame. isPlaying covers the clip and its one-shots, and is false while paused.
class AudioSource final : public Behaviour {
public:
    AudioSource() = default;
    // A copy keeps the settings, not what is playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);    // clamped to 0..3
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);  // clamped to 0..1
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d);
    // Group of AudioMixer::main() this source plays into ("" = none).
    const std::string& outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(std::string group) { group_ = std::move(group); }

    // Starts the clip from the beginning (or from the time set while stopped). Needs a live source.
    void Play();
    void Stop();  // the clip and its one-shots
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever plays, at volume x volumeScale; Stop and Pause affect it too.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position in the clip, seconds.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The voice as the backend should hear it now (also used by the per-frame refresh).
    AudioVoice MakeVoice(const std::shared_ptr<const AudioClip>& clip, float volumeScale) const;

private:
    friend class AudioSystem;
    void Refresh();  // once a frame: push settings, drop finished one-shots

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    float spatialBlend_ = 0.0f;
    bool mute_ = false;
    bool playOnAwake_ = true;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    std::string group_;

    AudioVoiceId voice_ = 0;
    std::shared_ptr<const AudioClip> playingClip_;  // what voice_ plays (clip_ may change meanwhile)
    struct OneShot {
        AudioVoiceId id;
        std::shared_ptr<const AudioClip> clip;
        float volumeScale;
    };
    std::vector<OneShot> oneShots_;
    bool paused_ = false;
    float startTime_ = 0.0f;
    bool registered_ = false;
};
