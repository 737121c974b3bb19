#pragma once

#include "engine/scene/Ref.h"
#include "tutorial/TutorialStep.h"

class GameObject;
class TutorialMachine;

// Actions that do their one thing on Enter and let the script go on at once.
class TutorialInstantAction : public TutorialStep {
public:
    explicit TutorialInstantAction(TutorialMachine* machine) : machine_(machine) {}

protected:
    void Next();
    TutorialMachine* machine_;
};

// The success sound, then on.
class InstantStep final : public TutorialInstantAction {
public:
    using TutorialInstantAction::TutorialInstantAction;
    void Enter() override;
    std::string_view Kind() const override { return "InstantStep"; }
};

// Shows one object, then on.
class TutorialActivateStep final : public TutorialInstantAction {
public:
    TutorialActivateStep(TutorialMachine* machine, Ref<GameObject> object)
        : TutorialInstantAction(machine), object_(object) {}
    void Enter() override;
    std::string_view Kind() const override { return "TutorialActivateStep"; }

private:
    Ref<GameObject> object_;
};

// Hides one object, then on.
class TutorialHideObjectStep final : public TutorialInstantAction {
public:
    TutorialHideObjectStep(TutorialMachine* machine, Ref<GameObject> object)
        : TutorialInstantAction(machine), object_(object) {}
    void Enter() override;
    std::string_view Kind() const override { return "TutorialHideObjectStep"; }

private:
    Ref<GameObject> object_;
};

// Shows the joystick (moving allowed), then on. The touchpad is left as it is.
class TutorialAllowMovementStep final : public TutorialInstantAction {
public:
    TutorialAllowMovementStep(TutorialMachine* machine, Ref<GameObject> joystick, Ref<GameObject> touchpad)
        : TutorialInstantAction(machine), joystick_(joystick), touchpad_(touchpad) {}
    void Enter() override;
    std::string_view Kind() const override { return "TutorialAllowMovementStep"; }

private:
    Ref<GameObject> joystick_, touchpad_;
};

// Hides the joystick (moving forbidden), then on.
class TutorialForbidMovementStep final : public TutorialInstantAction {
public:
    TutorialForbidMovementStep(TutorialMachine* machine, Ref<GameObject> joystick, Ref<GameObject> touchpad)
        : TutorialInstantAction(machine), joystick_(joystick), touchpad_(touchpad) {}
    void Enter() override;
    std::string_view Kind() const override { return "TutorialForbidMovementStep"; }

private:
    Ref<GameObject> joystick_, touchpad_;
};
