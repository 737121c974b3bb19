/*
 * Shows the player what to operate while a step runs: each Enter brings up the hand and the
 * controls it needs, and each Exit hides them again. Tap hints look for their control at once and,
 * if it isn't there, leave the hand to keep looking. The slider step also passes values from the
 * tutorial's slider to the target one, through an event while it runs and directly on Exit.
 */
#include "tutorial/TutorialHintSteps.h"

#include "core/EventBus.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchControls.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialSliderEventArgs.h"

namespace {
void ShowHand(TutorialHand* hand, const char* clip) {
    if (!hand) return;
    hand->gameObject()->SetActive(true);
    hand->Play(clip);
}
void HideHand(TutorialHand* hand) {
    if (!hand) return;
    // Stop drops the target and any pending search, so a hand shown again later doesn't point at
    // an old control.
    hand->Stop();
    hand->gameObject()->SetActive(false);
}
}  // namespace

GameObject* TutorialTapHint::FindControl() const { return FindQuietly(); }

GameObject* TutorialTapHint::FindQuietly() const {
    // A Finder has the last word: when it returns null, the name isn't tried.
    if (button_.Finder) return button_.Finder();
    if (GameObject* found = GameObject::Find(button_.Name)) return found;
    TouchControl* touch = TouchControls::Find(button_.Name);
    return touch ? touch->gameObject() : nullptr;
}

GameObject* TutorialButtonHintStep::FindControl() const {
    // Used for the first look only, and logs a warning on a miss; the later looks go through
    // FindQuietly, which logs nothing and takes any object of that name before a touch control.
    TouchControl* touch = button_.FindTouch();
    return touch ? touch->gameObject() : nullptr;
}

void TutorialTapHint::Enter() {
    if (Kind() == "TutorialTapHint") Debug::Log("click button: " + button_.Name);
    TutorialHand* hand = parts_.Hand.get();
    ShowHand(hand, "TapButton");
    GameObject* tap = parts_.TapButton.get();
    GameObject* control = FindControl();
    if (!control) {
        // A control on a panel the last tap opens shows from the next frame on: no warning for that.
        Debug::Log("tutorial: control " + button_.Name + " not shown yet, pointed at once it shows");
        // The search holds a pointer to this step, so it must not outlive it: Exit clears it
        // through HideHand and Stop. The hand also shows the tap button once the control is found;
        // without a hand, neither appears.
        if (hand) hand->PointWhenShown([this] { return FindQuietly(); }, tap);
        return;
    }
    // Placed here as well as by the hand, so the button lies right even when there is no hand, and
    // before it is shown.
    if (tap) TutorialControls::MoveOver(*tap, *control);
    if (hand) hand->PointAt(control, tap);
    if (tap) tap->SetActive(true);
}

void TutorialTapHint::Exit() {
    HideHand(parts_.Hand.get());
    TutorialControls::SetShown(parts_.TapButton.get(), false);
}

void TutorialJoystickStep::Enter() {
    TutorialControls::SetShown(control_.get(), true);
    TutorialHand* hand = hand_.get();
    ShowHand(hand, Clip());
    if (hand) hand->PointAt(control_.get());
}

void TutorialJoystickStep::Exit() {
    TutorialControls::SetShown(control_.get(), false);
    HideHand(hand_.get());
}

void TutorialSliderStep::Enter() {
    TutorialControls::SetShown(slider_.get(), true);
    TutorialHand* hand = hand_.get();
    ShowHand(hand, "MoveSlider");
    if (hand) hand->PointAt(slider_.get());
    change_ = EventBus::AddListener("TutorialSliderChange", [this](const EventArgs& e) {
        const auto* args = e.As<TutorialSliderEventArgs>();
        // Looked up anew for each event, so a target that appears or is replaced during the step
        // is still reached.
        GameObject* go = target_.Find();
        Slider* target = go ? go->GetComponent<Slider>() : nullptr;
        if (args && target) target->SetValue(args->Value);
    });
}

void TutorialSliderStep::Exit() {
    // The value that completes the step ends it before this step hears it: hand it over here.
    GameObject* own = slider_.get();
    const Slider* tutorialSlider = own ? own->GetComponent<Slider>() : nullptr;
    GameObject* go = tutorialSlider ? target_.Find() : nullptr;
    if (Slider* target = go ? go->GetComponent<Slider>() : nullptr) target->SetValue(tutorialSlider->value());
    TutorialControls::SetShown(slider_.get(), false);
    HideHand(hand_.get());
    change_.Reset();
}
