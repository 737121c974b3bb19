#pragma once

#include "engine/scene/Behaviour.h"

// A pooled projectile of the potato gun. Back to the pool on its first contact, or DeleteAfter
// seconds after it was handed out; a Local potato also applies its hit by the struck item's kind.
class Potato final : public Behaviour {
public:
    float DeleteAfter = 10;
    bool Local = true;

    void OnEnable() override;
    void OnCollisionEnter(const Collision& collision) override;
    // A shield's bubble is a trigger: a potato entering a shown bubble is stopped by it and flashes it.
    void OnTriggerEnter(Collider& other) override;

    // Hands the potato to the scene's pool (once per flight); destroys it without a pool.
    void ReturnToPool();
    bool returned() const { return returned_; }

private:
    bool returned_ = false;
};
