#pragma once

#include "engine/scene/Behaviour.h"

// Answer of the advert service's own consent dialog: adverts may initialise from now on.
class ConsentCallback final : public Behaviour {
public:
    void OnCallback();
};
