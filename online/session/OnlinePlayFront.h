#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

// The first online panel: nickname, region, connect.
class OnlinePlayFront : public Behaviour {
public:
    std::string NicknameField;
    std::vector<std::string> RegionOptions = {"auto"};  // "auto" and the service's region codes
    int SelectedRegion = 0;

    void OnEnable() override;
    void OnNextClicked();
    void OnBackClicked();
    void OnRegionChange();
};
