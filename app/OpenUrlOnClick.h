#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

// A link button's handler: opens Url in the browser; an empty Url opens nothing.
class OpenUrlOnClick final : public Behaviour {
public:
    std::string Url;
    void OnButtonClick();
};
