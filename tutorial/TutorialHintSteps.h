#pragma once

#include "core/Subscription.h"
#include "engine/scene/Ref.h"
#include "tutorial/TutorialControl.h"
#include "tutorial/TutorialStep.h"

class GameObject;
class TutorialHand;

// The hand and the overlay tap button the hints move over a control.
struct TutorialHintParts {
    Ref<TutorialHand> Hand;
    Ref<GameObject> TapButton;
};

// The hand taps over a UI button, and the overlay tap button lies on it.
class TutorialTapHint : public TutorialStep {
public:
    TutorialTapHint(TutorialControl button, TutorialHintParts parts) : button_(std::move(button)), parts_(parts) {}
    void Enter() override;
    void Exit() override;
    std::string_view Kind() const override { return "TutorialTapHint"; }

protected:
    virtual GameObject* FindControl() const;
    GameObject* FindQuietly() const;  // the button, or the touch control of that name (tried each frame)
    TutorialControl button_;
    TutorialHintParts parts_;
};

// As TutorialTapHint, over a button of the touch-controls kit.
class TutorialButtonHintStep final : public TutorialTapHint {
public:
    using TutorialTapHint::TutorialTapHint;
    std::string_view Kind() const override { return "TutorialButtonHintStep"; }

private:
    GameObject* FindControl() const override;
};

// Shows the joystick or the touchpad with the hand's clip over it while the step runs.
class TutorialJoystickStep : public TutorialStep {
public:
    TutorialJoystickStep(Ref<GameObject> control, Ref<TutorialHand> hand) : control_(control), hand_(hand) {}
    void Enter() override;
    void Exit() override;
    std::string_view Kind() const override { return "TutorialJoystickStep"; }

protected:
    virtual const char* Clip() const { return "MoveJoystick"; }
    Ref<GameObject> control_;
    Ref<TutorialHand> hand_;
};

class TutorialTouchPadStep final : public TutorialJoystickStep {
public:
    using TutorialJoystickStep::TutorialJoystickStep;
    std::string_view Kind() const override { return "TutorialTouchPadStep"; }

private:
    const char* Clip() const override { return "RotateLookTouchPad"; }
};

// Shows the tutorial's slider over the engine's; what the player sets on it goes to the engine's.
class TutorialSliderStep final : public TutorialStep {
public:
    TutorialSliderStep(Ref<GameObject> tutorialSlider, Ref<TutorialHand> hand, TutorialControl target)
        : slider_(tutorialSlider), hand_(hand), target_(std::move(target)) {}
    void Enter() override;
    void Exit() override;
    std::string_view Kind() const override { return "TutorialSliderStep"; }

private:
    Ref<GameObject> slider_;
    Ref<TutorialHand> hand_;
    TutorialControl target_;
    Subscription change_;
};
