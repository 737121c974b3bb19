#pragma once
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class AudioSource;

// On a trigger volume: a ladder the character climbs along its object's up direction.
class Ladder final : public Behaviour {
public:
    std::shared_ptr<const AudioClip> footstep;

    Vector3 up() const;
    // The climber's source that the ladder's steps play on.
    void SetAudioSource(AudioSource* source);
    void PlayFootstep();
    int played() const { return played_; }

private:
    Ref<AudioSource> source_;
    int played_ = 0;
};
