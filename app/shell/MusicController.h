#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class AudioSource;

// A track player over a list of clips, driven by the scene's buttons. Next and previous wrap.
class MusicController final : public Behaviour {
public:
    std::vector<std::shared_ptr<const AudioClip>> Music;
    Ref<AudioSource> Source;
    int CurrentIndex = -1;

    bool CheckSource();
    void PlayByID(int index);
    void PlayNextSong();
    void PlayLastSong();
    void Pause();
    void Resume();
    void TogglePause();
    void Stop();
};
