/*
 * Sets up the music mixer group and switches the world's music source by event. Start routes the
 * source, subscribes to "MusicEnable" and then sends that event itself with the world's stored
 * flag, so the first state and later switches both go through OnMusicEnable.
 */
#include "app/shell/MusicEnabler.h"

#include "app/services/AppPrefs.h"
#include "app/shell/MusicEnabledEventArgs.h"
#include "core/EventBus.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/PlayerPrefs.h"
#include "saves/SaveManager.h"

void MusicEnabler::Start() {
    AudioMixer& mixer = AudioMixer::main();
    mixer.AddGroup(kMixerGroup, kVolumeParameter);
    mixer.SetFloat(kVolumeParameter, AppPrefs::IsAudioEnabled() ? 0.0f : -80.0f);
    // The leading :: names the class, because the member AudioSource hides it here.
    if (::AudioSource* source = AudioSource.get()) source->SetOutputAudioMixerGroup(kMixerGroup);
    enableSub_ = EventBus::AddListener(
        "MusicEnable",
        [this](const EventArgs& e) {
            // An event without the expected payload changes nothing.
            if (const auto* args = e.As<MusicEnabledEventArgs>()) OnMusicEnable(args->Enabled);
        },
        this);
    MusicEnabledEventArgs args;
    // Just a stored 1 means on; a missing key reads as 0.
    args.Enabled = PlayerPrefs::GetInt(SaveManager::Instance().MapName + "music", 0) == 1;
    // Must come after the subscription, or this component would miss its own first event.
    EventBus::DispatchEvent("MusicEnable", args);
}

void MusicEnabler::OnDestroy() { enableSub_.Reset(); }

void MusicEnabler::OnMusicEnable(bool enabled) {
    ::AudioSource* source = AudioSource.get();
    if (!source) return;
    if (enabled) source->Play();
    else source->Stop();
}
