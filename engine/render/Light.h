#pragma once
#include "engine/math/Color.h"
#include "engine/render/LightShadows.h"
#include "engine/render/LightType.h"
#include "engine/render/detail/Registry.h"
#include "engine/scene/Behaviour.h"

// A light at its object's transform; directional and spot lights shine along the transform's
// forward (+Z). Public fields are plain settings read by the desktop renderer each frame.
class Light final : public Behaviour {
public:
    Light() = default;
    Light(const Light& other) = default;
    ~Light() override;

    LightType type = LightType::Point;
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;      // metres, point and spot
    float spotAngle = 30.0f;  // full cone angle, degrees
    LightShadows shadows = LightShadows::None;
    int cullingMask = -1;

    void OnEnable() override;
    void OnDisable() override;

private:
    detail::RegistrySlot registrySlot_;
};
