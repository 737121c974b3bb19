#pragma once

#include <memory>

#include "tutorial/TutorialStep.h"
#include "tutorial/TutorialTrigger.h"

// One step of the script: what it shows, when it goes on and when it goes back.
struct TutorialCompositeStep {
    std::unique_ptr<TutorialStep> Action;
    std::unique_ptr<TutorialTrigger> Trigger;
    std::unique_ptr<TutorialTrigger> BackTrigger;

    void Enter() {
        BackTrigger->Enter();
        Trigger->Enter();
        Action->Enter();
    }
    void Exit() {
        BackTrigger->Exit();
        Trigger->Exit();
        Action->Exit();
    }
    void Tick() {
        BackTrigger->Tick();
        Trigger->Tick();
    }
};
