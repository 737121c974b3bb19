#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioSource;

// A world's music: the player's audio switch sets the mixer's "MusicVolume", and the world's own stored
// flag (its name + "music", off unless set) starts or stops its music source.
class MusicEnabler final : public Behaviour {
public:
    static constexpr const char* kVolumeParameter = "MusicVolume";
    static constexpr const char* kMixerGroup = "Music";

    Ref<::AudioSource> AudioSource;

    void Start() override;
    void OnDestroy() override;
    void OnMusicEnable(bool enabled);

private:
    Subscription enableSub_;
};
