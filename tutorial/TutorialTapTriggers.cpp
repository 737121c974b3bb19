/*
 * Turns events into moves of the tutorial: Enter subscribes, and the handler calls Next once its
 * condition is met. Events sent before Enter go unseen, and one that doesn't qualify leaves the
 * subscription in place for another try.
 */
#include "tutorial/TutorialTapTriggers.h"

#include "core/events/PositionEventArgs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/UiEvents.h"
#include "tutorial/TutorialSliderEventArgs.h"

void TutorialNewRootStep::Enter() {
    Listen("OnNewRootCreated", [this](const EventArgs&) { Next(); });
}

void SliderChangeStep::Enter() {
    Listen("TutorialSliderChange", [this](const EventArgs& e) {
        const auto* args = e.As<TutorialSliderEventArgs>();
        // A payload of another type is ignored; with threshold 5, a value of 4.9 stays and 5 moves
        // on.
        if (args && args->Value >= static_cast<float>(threshold_)) Next();
    });
}

void TutorialTapButtonStep::Enter() {
    Listen("TapButtonClick", [this](const EventArgs&) {
        Button* button = button_.FindButton();
        if (!button) return;
        // The click runs before Next, so its effects are there when the following step enters.
        button->onClick.Invoke();
        Next();
    });
}

void TutorialTouchButtonStep::Enter() {
    Listen("TapButtonClick", [this](const EventArgs&) {
        TouchControl* control = button_.FindTouch();
        if (!control) return;
        TutorialControls::TapOnce(*control);
        Next();
    });
}

void TutorialLiftHeightTask::Enter() {
    Listen("LiftHeight", [this](const EventArgs& e) {
        const auto* args = e.As<PositionEventArgs>();
        if (args && args->Position.y >= height_) Next();
    });
    Listen("TapButtonDown", [this](const EventArgs&) { UiEvents::PointerDown(button_.FindButton()); });
    Listen("TapButtonUp", [this](const EventArgs&) { UiEvents::PointerUp(button_.FindButton()); });
}

void TutorialLiftHeightTask::Exit() {
    // Subscriptions go first, so no later press can undo the release below. That release is needed
    // when the height is reached with the overlay still held, as TapButtonUp is then no longer
    // heard.
    TutorialTrigger::Exit();
    GameObject* go = button_.Finder ? button_.Finder() : GameObject::Find(button_.Name);
    if (Button* button = go ? go->GetComponent<Button>() : nullptr) UiEvents::PointerUp(button);
}
