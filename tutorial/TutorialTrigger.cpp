/*
 * Holds a trigger's subscriptions until Exit and hands its moves to the machine; with a null
 * machine they do nothing.
 */
#include "tutorial/TutorialTrigger.h"

#include "tutorial/TutorialMachine.h"

void TutorialTrigger::Listen(std::string_view event, EventBus::Listener handler) {
    subscriptions_.push_back(EventBus::AddListener(event, std::move(handler)));
}

void TutorialTrigger::Next() {
    if (machine_) machine_->NextStepTriggered();
}

void TutorialTrigger::Back(int count) {
    if (machine_) machine_->PreviousStepTriggered(count);
}
