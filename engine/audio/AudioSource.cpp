/*
 * Turns a source's settings into backend voices and tracks them by id: one for the main clip, plus
 * a list of one-shots. Play and PlayOneShot start voices and register the source with AudioSystem,
 * which then calls Refresh each frame to push current settings and forget finished voices. A
 * source stays registered after Stop until a Refresh finds it has no voices, or until it is
 * destroyed.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Transform.h"

// Voice ids, pause state, start time and registration are left at their defaults: with a shared
// id, stopping one source would silence the other. A new setting must be added to this list to
// survive copying.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      spatialBlend_(other.spatialBlend_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_),
      group_(other.group_) {}

// AudioSystem holds raw pointers, so the source must leave its list before the memory goes.
// Unregistering a source that is not listed does nothing.
AudioSource::~AudioSource() {
    Stop();
    AudioSystem::Unregister(this);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
void AudioSource::SetVolume(float volume) { volume_ = Mathf::Clamp01(volume); }
void AudioSource::SetPitch(float pitch) { pitch_ = Mathf::Clamp(pitch, 0.0f, 3.0f); }
void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = Mathf::Clamp01(blend); }
void AudioSource::SetMinDistance(float d) { minDistance_ = Mathf::Max(0.0f, d); }
// Held to the minimum in force at this call, so set the minimum first when changing both: with a
// minimum of 1, asking for 0.5 stores 1.
void AudioSource::SetMaxDistance(float d) { maxDistance_ = Mathf::Max(minDistance_, d); }

// Volume 0.5, scale 0.5, group gain 1 and listener volume 0.8 give a gain of 0.2. Muting only
// zeroes the gain, so the voice stays alive and can be heard again on unmute. Loop is off here,
// which suits one-shots; Play and Refresh set it for the main voice.
AudioVoice AudioSource::MakeVoice(const std::shared_ptr<const AudioClip>& clip, float volumeScale) const {
    AudioVoice v;
    v.clip = clip;
    v.gain = mute_ ? 0.0f
                   : volume_ * volumeScale * AudioMixer::main().GroupGain(group_) * AudioListener::volume();
    v.pitch = pitch_;
    v.loop = false;
    v.spatialBlend = spatialBlend_;
    if (gameObject() != nullptr) v.position = transform()->position();
    v.minDistance = minDistance_;
    v.maxDistance = maxDistance_;
    return v;
}

void AudioSource::Play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Cannot play a disabled audio source");
        return;
    }
    AudioSystem::EnsureHooked();
    IAudioBackend& backend = AudioSystem::backend();
    // Only the main voice is replaced; one-shots already sounding carry on.
    if (voice_ != 0) backend.Stop(voice_);
    AudioVoice v = MakeVoice(clip_, 1.0f);
    v.loop = loop_;
    // The backend counts in frames: a start time of 0.5 s at 44100 Hz is frame 22050. The start
    // time is used once and then cleared, so the next Play begins at 0.
    voice_ = backend.Start(v, static_cast<double>(startTime_) * clip_->frequency());
    playingClip_ = clip_;
    startTime_ = 0.0f;
    // The pause flag covers the whole source, so starting the clip also resumes one-shots that
    // were paused with it.
    if (paused_) {
        paused_ = false;
        for (const auto& shot : oneShots_) backend.SetPaused(shot.id, false);
    }
    if (!registered_) {
        registered_ = true;
        AudioSystem::Register(this);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Cannot play a disabled audio source");
        return;
    }
    AudioSystem::EnsureHooked();
    const AudioVoiceId id = AudioSystem::backend().Start(MakeVoice(clip, volumeScale), 0.0);
    if (id == 0) return;
    // A shot fired while the source is paused waits with the others until UnPause or Play.
    if (paused_) AudioSystem::backend().SetPaused(id, true);
    oneShots_.push_back({id, std::move(clip), volumeScale});
    if (!registered_) {
        registered_ = true;
        AudioSystem::Register(this);
    }
}

void AudioSource::Stop() {
    // With nothing to stop, the start time is kept, so SetTime, Stop, Play still starts at the
    // chosen time. Stopping real voices resets it to 0.
    if (voice_ == 0 && oneShots_.empty()) {
        paused_ = false;
        return;
    }
    IAudioBackend& backend = AudioSystem::backend();
    if (voice_ != 0) backend.Stop(voice_);
    for (const auto& shot : oneShots_) backend.Stop(shot.id);
    voice_ = 0;
    playingClip_.reset();
    oneShots_.clear();
    paused_ = false;
    startTime_ = 0.0f;
}

void AudioSource::Pause() {
    // An idle source does not become paused, so a later PlayOneShot is not held back.
    if (voice_ == 0 && oneShots_.empty()) return;
    paused_ = true;
    IAudioBackend& backend = AudioSystem::backend();
    if (voice_ != 0) backend.SetPaused(voice_, true);
    for (const auto& shot : oneShots_) backend.SetPaused(shot.id, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    IAudioBackend& backend = AudioSystem::backend();
    if (voice_ != 0) backend.SetPaused(voice_, false);
    for (const auto& shot : oneShots_) backend.SetPaused(shot.id, false);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    const IAudioBackend& backend = AudioSystem::backend();
    if (voice_ != 0 && backend.IsPlaying(voice_)) return true;
    for (const auto& shot : oneShots_) {
        if (backend.IsPlaying(shot.id)) return true;
    }
    return false;
}

float AudioSource::time() const {
    // Uses the clip the voice was started with, since its frequency is what converts the voice's
    // frames to seconds. Without a living voice the answer is the pending start time.
    if (voice_ != 0 && playingClip_ && AudioSystem::backend().Exists(voice_)) {
        return static_cast<float>(AudioSystem::backend().Position(voice_) / playingClip_->frequency());
    }
    return startTime_;
}

void AudioSource::SetTime(float seconds) {
    if (voice_ != 0 && playingClip_ && AudioSystem::backend().Exists(voice_)) {
        const float t = Mathf::Clamp(seconds, 0.0f, playingClip_->length());
        AudioSystem::backend().SetPosition(voice_, static_cast<double>(t) * playingClip_->frequency());
        return;
    }
    // Remembered for the next Play. With no clip there is no length to clamp to, so only negative
    // times are cut to 0.
    startTime_ = clip_ ? Mathf::Clamp(seconds, 0.0f, clip_->length()) : Mathf::Max(0.0f, seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    // Leaves the list at once instead of waiting for the next Refresh, which must not reach a
    // destroyed source.
    if (registered_) {
        registered_ = false;
        AudioSystem::Unregister(this);
    }
}

void AudioSource::Refresh() {
    IAudioBackend& backend = AudioSystem::backend();
    // Voices that ended by themselves are dropped first, so the updates below go only to ids the
    // backend still knows.
    if (voice_ != 0 && !backend.Exists(voice_)) {
        voice_ = 0;
        playingClip_.reset();
    }
    std::erase_if(oneShots_, [&](const OneShot& s) { return !backend.Exists(s.id); });
    if (voice_ != 0) {
        // Passes the clip being played, not the current setting, so SetClip during playback takes
        // effect at the next Play.
        AudioVoice v = MakeVoice(playingClip_, 1.0f);
        v.loop = loop_;
        backend.Update(voice_, v);
    }
    for (const auto& shot : oneShots_) backend.Update(shot.id, MakeVoice(shot.clip, shot.volumeScale));
    if (voice_ == 0 && oneShots_.empty() && registered_) {
        registered_ = false;
        AudioSystem::Unregister(this);
    }
}
