#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

// A button that opens one fixed panel of the online canvas.
class OnlineModsSwitchPanelButton final : public Behaviour {
public:
    std::string PanelName;
    void Start() override;
};
