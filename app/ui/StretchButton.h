#pragma once
#include <memory>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Image;
class Sprite;
class Text;

// The drag tool's one-or-many switch: shows `One` while the drag tool places single blocks and
// `Many` while it stretches rows; a click flips the mode. `Button` is shown only while the drag
// tool is selected. Where there are no pictures, `Caption` says "One" or "Many".
class StretchButton final : public Behaviour {
public:
    Ref<GameObject> Button;
    Ref<Image> ButtonImage;
    std::shared_ptr<Sprite> Many, One;
    Ref<Text> Caption;

    void OnButtonClicked();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowSprite();

    Subscription selectedSub_;
};
