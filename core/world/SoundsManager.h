#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class AudioSource;

// Plays one-shot sounds at world positions from a pool of positioned sources that grows under load
// and is trimmed every kTrimPeriod seconds back to what the last period used (never below kKeep).
class SoundsManager final : public Behaviour {
public:
    static constexpr float kTrimPeriod = 30.0f;
    static constexpr int kKeep = 5;

    static Ref<SoundsManager> Instance;

    std::vector<Ref<AudioSource>> SourcesPool;
    Ref<GameObject> AudioSourceTemplate;  // carries an AudioSource; a bare source is made without one
    std::shared_ptr<const AudioClip> PotatoShotClip, PotatoImpactClip;
    int HighestUsedIndex = 0;

    // Plays `clip` once at `position`; nothing without a live manager or clip.
    static void Play(const std::shared_ptr<const AudioClip>& clip, const Vector3& position, float pitch = 1.0f);
    void PlayHere(const std::shared_ptr<const AudioClip>& clip, const Vector3& position, float pitch);
    // One trim: logs "sounds clean up " + HighestUsedIndex, drops the sources above it (keeping
    // kKeep), and starts the next period's count at 0.
    void Trim();

    void Start() override;
    void OnDestroy() override;
};
