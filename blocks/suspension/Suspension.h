#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/IExtraSettings.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class ConfigurableJoint;
class Root;
class SuspensionSecondBase;

// A suspension (item kind Suspension) splits a machine: the item stays on its carrying Root, and a
// second base is made on a new Root of its own, held by a joint that lets it slide a little along
// the suspension's up axis against a spring. A spring mesh is stretched between the two.
class Suspension final : public Behaviour, public IExtraSettings {
public:
    static constexpr float kBaseDistance = 0.5f;
    static constexpr float kSpring = 2000.0f;
    static constexpr float kDamper = 0.9f;

    bool Send = true;  // placed here: builds its second part itself (false: restored or a peer's)
    std::string SecondBaseTemplate;  // template path of the second base
    Ref<Transform> SecondBaseTransform;
    Ref<Transform> MiddleSpring;
    Ref<::ConfigurableJoint> ConfigurableJoint;
    Vector3 SavedAnchor;  // the connected anchor point in the carrying Root's frame
    float ScaleCoeff = 1;
    float ScaleOffset = 0.2f;
    float LengthOffset = 0;
    std::string SecondBaseGUID;
    Ref<Transform> SpringStart;
    Ref<Transform> SpringEnd;

    // The joint's linear limit spring; 0 without a joint (not built, or its second part lost).
    float Stiffness() const;
    // Writes the spring (damper kept) and wakes both joined bodies. Without a joint, or for a
    // non-finite value (logged), nothing changes.
    void SetStiffness(float value);

    // Builds the second part, once. A peer's call (Send false) names the new Root and the second
    // base; both texts are checked before anything is made, and a bad one builds nothing (logged).
    void Initialize(std::string_view rootGuid, int32_t onlineRootId, std::string_view secondBaseGuid);
    bool initialized() const { return initialized_; }

    // The spring mesh's length scale for ends `distance` apart (never below 0).
    float SpringScale(float distance) const;

    // {"Stiffness":f}
    std::string GetExtraJson() const override;

    void OnEnable() override;
    void LateUpdate() override;

private:
    Routine DelayedInit();

    Ref<Transform> transform_;
    bool initialized_ = false;
};
