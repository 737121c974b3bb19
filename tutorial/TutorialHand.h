#pragma once

#include <functional>

#include <map>
#include <string>

#include "engine/math/Vector2.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class RectTransform;
class Text;

// The hand that shows the player what to do: which clip plays ("TapButton", "MoveJoystick",
// "RotateLookTouchPad", "MoveSlider"), or none. It stays over the control it points at, and keeps
// the overlay tap button there too, as the screen's layout moves the control.
class TutorialHand final : public Behaviour {
public:
    Vector2 Size = {90, 90};                     // the ring, centred on the control
    Ref<Text> Caption;                          // says what to do, by clip
    Ref<RectTransform> CaptionBand;             // under the caption, kept on the screen
    std::map<std::string, std::string> Captions;

    void Play(std::string clip);
    void Stop() {
        clip_.clear();
        target_ = nullptr;
        overlay_ = nullptr;
        awaited_ = nullptr;
    }
    const std::string& clip() const { return clip_; }

    void PointAt(GameObject* target, GameObject* overlay = nullptr);
    // For a control that shows a frame later (a panel opened by the tap before): looked for each frame,
    // then pointed at with the overlay shown over it.
    void PointWhenShown(std::function<GameObject*()> find, GameObject* overlay);
    void LateUpdate() override;

private:
    void Follow();

    std::string clip_;
    Ref<GameObject> target_, overlay_;
    std::function<GameObject*()> awaited_;
};
