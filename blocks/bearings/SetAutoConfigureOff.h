#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class ConfigurableJoint;

// Template helper: when its object starts, switches off the joint's automatic connected anchor and
// removes itself.
class SetAutoConfigureOff final : public Behaviour {
public:
    Ref<ConfigurableJoint> Joint;
    void Start() override;
};
