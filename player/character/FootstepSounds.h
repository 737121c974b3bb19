#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class AudioSource;
struct RaycastHit;

// The character package's step sounds: footstep, jump and landing clips played on the object's
// audio source. A surface marked with a material kind picks its own footsteps when it has some.
class FootstepSounds final : public Behaviour {
public:
    using Clip = std::shared_ptr<const AudioClip>;
    std::vector<Clip> footsteps;
    std::vector<std::vector<Clip>> footstepsByMaterial;  // indexed by MaterialTypeEnum
    Clip jump, land;

    void PlayFootstep(const RaycastHit& ground);
    void PlayJump(const RaycastHit& ground);
    void PlayLand(const RaycastHit& ground);

    int played() const { return played_; }  // sounds started so far (diagnostics, tests)

private:
    void Play(const Clip& clip);
    int played_ = 0;
    size_t next_ = 0;
};
