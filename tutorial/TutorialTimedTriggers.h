#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "tutorial/TutorialTrigger.h"

class Transform;

// On once more than `seconds` of game time passed since the step entered.
class TutorialWaitStep final : public TutorialTrigger {
public:
    TutorialWaitStep(TutorialMachine* machine, float seconds) : TutorialTrigger(machine), seconds_(seconds) {}
    void Enter() override;
    void Tick() override;

private:
    float seconds_;
    float start_ = 0;
};

// On once the transform is more than `distance` away from where it was when the step entered.
class TutorialMoveStep final : public TutorialTrigger {
public:
    TutorialMoveStep(TutorialMachine* machine, Ref<Transform> transform, float distance)
        : TutorialTrigger(machine), transform_(transform), distance_(distance) {}
    void Enter() override;
    void Tick() override;

private:
    Ref<Transform> transform_;
    float distance_;
    Vector3 start_;
};

// On once the transform's yaw (0..360) differs by more than `degrees` from its yaw on entering.
// Taken without wrap: a small turn across 0/360 counts as a large one.
class TutorialLookStep final : public TutorialTrigger {
public:
    TutorialLookStep(TutorialMachine* machine, Ref<Transform> transform, float degrees)
        : TutorialTrigger(machine), transform_(transform), degrees_(degrees) {}
    void Enter() override;
    void Tick() override;

private:
    Ref<Transform> transform_;
    float degrees_;
    float startYaw_ = 0;
};
