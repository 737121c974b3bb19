#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;

// A label that shows the program's version.
class VersionText final : public Behaviour {
public:
    Ref<::Text> Text;
    void Awake() override;
};
