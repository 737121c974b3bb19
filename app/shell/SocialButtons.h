#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class CaptureAndShareImage;

// The in-game menu's share and rate buttons.
class SocialButtons final : public Behaviour {
public:
    Ref<::CaptureAndShareImage> CaptureAndShareImage;

    void OnShareClicked();
    void OnRateClicked();
};
