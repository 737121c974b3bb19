#include "desktop/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <dlfcn.h>

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints every failed probe of a missing card on stderr itself; the caller says once that
// there is no sound instead. SDL loads the same libasound, so a handler set here holds for it.
void QuietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
    // The library stays loaded: the handler must outlive SDL's own use of it.
}

}  // namespace

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

bool SdlAudioBackend::Open(std::string& error) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = mixer_.outputFrequency();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Any rate or buffer size the device prefers is fine only if we mix at it; keep ours fixed.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error = std::string("audio device: ") + SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    backend->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

AudioVoiceId SdlAudioBackend::Start(const AudioVoice& voice, double startFrame) {
    const AudioVoiceId id = nextId_++;
    voices_[id] = voice;
    mixer_.Play(id, voice.clip, SpatialGain(voice, listener_), voice.pitch, voice.loop, startFrame);
    return id;
}

void SdlAudioBackend::Update(AudioVoiceId id, const AudioVoice& voice) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second = voice;
    mixer_.Set(id, SpatialGain(voice, listener_), voice.pitch, voice.loop);
}

void SdlAudioBackend::Stop(AudioVoiceId id) {
    voices_.erase(id);
    mixer_.Stop(id);
}

void SdlAudioBackend::SetPaused(AudioVoiceId id, bool paused) { mixer_.SetPaused(id, paused); }

bool SdlAudioBackend::IsPlaying(AudioVoiceId id) const { return mixer_.Exists(id) && !mixer_.IsPaused(id); }

bool SdlAudioBackend::Exists(AudioVoiceId id) const { return mixer_.Exists(id); }

double SdlAudioBackend::Position(AudioVoiceId id) const { return mixer_.Position(id); }

void SdlAudioBackend::SetPosition(AudioVoiceId id, double frame) { mixer_.SetPosition(id, frame); }

void SdlAudioBackend::SetListener(const AudioListenerPose& pose) {
    listener_ = pose;
    for (auto it = voices_.begin(); it != voices_.end();) {
        // Voices the mixer finished are forgotten here too.
        if (!mixer_.Exists(it->first)) {
            it = voices_.erase(it);
            continue;
        }
        if (it->second.spatialBlend > 0.0f)
            mixer_.Set(it->first, SpatialGain(it->second, listener_), it->second.pitch, it->second.loop);
        ++it;
    }
}

void SdlAudioBackend::Advance(float) {}

void SdlAudioBackend::StopAll() {
    voices_.clear();
    mixer_.StopAll();
}
