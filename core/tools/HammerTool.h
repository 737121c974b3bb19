#pragma once

#include <memory>

#include "core/build/IBuildTool.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Ref.h"

class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class Transform;

// Knocks things: a tap swings the hammer; at the swing's hit moment (Strike, called by the hammer's
// HammerToolEventListener) the body within reach in front of the camera gets a push that grows with
// its mass, so light and heavy machines move alike.
class HammerTool final : public IBuildTool {
public:
    static constexpr float kReach = 8.0f;

    Ref<GameObject> HammerObject;
    Ref<Transform> ViewTransform;
    int HitLayerMask = Physics::DefaultRaycastLayers;
    Ref<Animator> HammerAnimator;
    Ref<AudioSource> ToolAudio;
    std::shared_ptr<AudioClip> HammerHitSound;

    void Enter(const std::string& itemData) override;
    void FixedTick() override {}
    void Use() override;
    void Exit() override;
    void Tick() override {}

    // The hit: sound, push at the hit point, and the push sent to the owner of another player's machine.
    void Strike();
    // forward * mass^0.8 * HammerForce.
    static Vector3 PushFor(float mass, const Vector3& forward);
};
