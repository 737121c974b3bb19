#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

// On a poolable template: the resource path it is loaded from, so a pool can find the list an
// object given back belongs to.
class TemplatePath final : public Behaviour {
public:
    std::string Path;
};
