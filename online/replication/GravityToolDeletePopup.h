#pragma once

#include "engine/scene/Behaviour.h"

// The small popup that deletes what the local player carries.
class GravityToolDeletePopup final : public Behaviour {
public:
    void Delete();
};
