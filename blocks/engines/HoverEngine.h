#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/IExtraSettings.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class AudioSource;
class MultiBlock;
class MultiSignalReceiver;
class Rigidbody;
class SideShieldsScroll;

// The hover engine (item kind HoverEngine): while on, holds its Root at HoverLevel above whatever
// its downward ray finds, with a lift that fades over a band of two voxelHalfHeights and a damper
// against the point velocity. Signals switch it; removing an input changes nothing.
class HoverEngine final : public Behaviour, public IExtraSettings {
public:
    Ref<MultiSignalReceiver> SignalReceiver;
    Ref<Transform> ForcePoint;  // ray origin and point of the force; its up axis is the ray direction
    Ref<::MultiBlock> MultiBlock;
    float Force = 120;
    float DAMPFER = 0.1f;
    float voxelHalfHeight = 0.25f;
    int LayerMask = Physics::DefaultRaycastLayers;
    Ref<::AudioSource> AudioSource;
    Ref<GameObject> BladeIdle;
    Ref<GameObject> BladeRotate;
    std::vector<Ref<::SideShieldsScroll>> SideShieldsScroll;  // one per side panel

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    float HoverLevel() const { return hoverLevel_; }
    // A non-finite level (from a save, peer or mod) is ignored with a log line.
    void SetHoverLevel(float level);

    void Init();
    bool initialized() const { return initialized_; }

    // This step's force and where it acts, or none (off, nothing close enough, no body).
    struct Push {
        Vector3 force;
        Vector3 at;
        Rigidbody* body;  // valid for this call only
    };
    std::optional<Push> ComputePush() const;
    // The lift share for ground `distance` below the force point: 0 outside the band, else
    // clamp((HoverLevel - d) / (2 voxelHalfHeight) + 0.5, 0, 1).
    std::optional<float> Effect(float distance) const;

    // {"HoverLevel":f}
    std::string GetExtraJson() const override;

    void Awake() override;
    void FixedUpdate() override;

private:
    void ApplyLook();
    Routine SpinDown();

    bool initialized_ = false;
    float hoverLevel_ = 1.5f;
    bool isOn_ = false;
};
