#pragma once

#include <memory>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class BuildController;
class Image;
class Sprite;

// Chooses between the potato gun in hand and the placeable potato-gun block; shown while either is
// selected.
class PotatoGunModeButton : public Behaviour {
public:
    Ref<GameObject> Button;
    Ref<Image> ButtonImage;
    std::shared_ptr<Sprite> Hand, Place;
    Ref<::BuildController> BuildController;

    void OnButtonClicked();

    void Awake() override;
    void OnDestroy() override;

private:
    void Apply();
    void ShowSprite();

    Subscription selectedSub_;
};
