#pragma once
#include <memory>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/scene/Behaviour.h"

class AudioClip;

// The online mortar shell, a networked object owned by the shooter. The owner's copy arms on its
// first contact and bursts Delay seconds later with damage, or is removed 10 s after launch; the
// other copies burst, without damage, when the owner removes it.
class MortarOnlineProjectile final : public Behaviour {
public:
    static constexpr float kLifetime = 10;
    std::vector<std::shared_ptr<const AudioClip>> ShootSounds;
    std::shared_ptr<const AudioClip> ExplosionSound;
    float Delay = 2;
    float ExplosionSpeed = 25;

    bool exploded() const { return exploded_; }
    bool IsMine() const;

    void OnEnable() override;
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void RemoveForAll();
    bool exploded_ = false;
};
