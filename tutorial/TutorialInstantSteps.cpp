/*
 * Does one small thing on Enter, such as playing a sound or showing or hiding an object, then
 * moves the script on.
 */
#include "tutorial/TutorialInstantSteps.h"

#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "tutorial/TutorialControl.h"
#include "tutorial/TutorialMachine.h"

// The machine exits this step and enters the next one inside this call, so each Enter makes it its
// last act.
void TutorialInstantAction::Next() {
    if (machine_) machine_->NextStepTriggered();
}

void InstantStep::Enter() {
    if (machine_) machine_->SuccessSound();
    Next();
}

void TutorialActivateStep::Enter() {
    TutorialControls::SetShown(object_.get(), true);
    Next();
}

void TutorialHideObjectStep::Enter() {
    TutorialControls::SetShown(object_.get(), false);
    Next();
}

void TutorialAllowMovementStep::Enter() {
    Debug::Log("allow movement");
    TutorialControls::SetShown(joystick_.get(), true);
    Next();
}

void TutorialForbidMovementStep::Enter() {
    TutorialControls::SetShown(joystick_.get(), false);
    Next();
}
