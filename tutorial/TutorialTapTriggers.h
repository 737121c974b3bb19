#pragma once

#include "tutorial/TutorialControl.h"
#include "tutorial/TutorialTrigger.h"

// On at the next new Root.
class TutorialNewRootStep final : public TutorialTrigger {
public:
    using TutorialTrigger::TutorialTrigger;
    void Enter() override;
};

// On once the tutorial slider reaches `threshold`.
class SliderChangeStep final : public TutorialTrigger {
public:
    SliderChangeStep(TutorialMachine* machine, int threshold) : TutorialTrigger(machine), threshold_(threshold) {}
    void Enter() override;

private:
    int threshold_;
};

// A tap on the overlay clicks the UI button under it, then on. Without the button: stays.
class TutorialTapButtonStep final : public TutorialTrigger {
public:
    TutorialTapButtonStep(TutorialMachine* machine, TutorialControl button)
        : TutorialTrigger(machine), button_(std::move(button)) {}
    void Enter() override;

private:
    TutorialControl button_;
};

// A tap on the overlay taps the touch-control button under it for one frame, then on.
class TutorialTouchButtonStep final : public TutorialTrigger {
public:
    TutorialTouchButtonStep(TutorialMachine* machine, TutorialControl button)
        : TutorialTrigger(machine), button_(std::move(button)) {}
    void Enter() override;

private:
    TutorialControl button_;
};

// Holding the overlay holds the gravity tool's lift button; on once the lift is at `height`. The
// button is always let go on Exit, so it never stays held after the step.
class TutorialLiftHeightTask final : public TutorialTrigger {
public:
    TutorialLiftHeightTask(TutorialMachine* machine, float height, TutorialControl button)
        : TutorialTrigger(machine), height_(height), button_(std::move(button)) {}
    void Enter() override;
    void Exit() override;

private:
    float height_;
    TutorialControl button_;
};
