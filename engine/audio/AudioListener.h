#pragma once
#include "engine/scene/Behaviour.h"

// The ears of the scene: spatial sound is heard from the first live listener's transform.
class AudioListener final : public Behaviour {
public:
    AudioListener() = default;
    AudioListener(const AudioListener& other) : Behaviour(other) {}

    // Master volume for all sound, linear 0..1.
    static float volume();
    static void SetVolume(float volume);
    // The listener in use, or nullptr.
    static AudioListener* main();

    void OnEnable() override;
    void OnDisable() override;
};
