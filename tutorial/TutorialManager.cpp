/*
 * Runs the tutorial as a list of steps and an index into it. Start waits a frame and, if
 * ActivateTutorial is set, StartTutorial prepares the controls, has the list filled and enters
 * step 0. NextStepTriggered and PreviousStepTriggered then exit the running step, move the index
 * and enter the step found there, while Update ticks the running one. Finishing, leaving and
 * destruction during a run go through EndTutorial, which shows the movement controls and puts the
 * input types back. The manager also records the objects made on the way, which steps name by
 * index.
 */
#include "tutorial/TutorialManager.h"

#include <algorithm>

#include "app/services/AnalyticsService.h"
#include "core/EventBus.h"
#include "core/Root.h"
#include "core/components/DriverSeat.h"
#include "core/connections/Connection.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Waits.h"
#include "player/input/SmartInputManager.h"
#include "tutorial/TutorialControl.h"
#include "tutorial/TutorialScript.h"
#include "tutorial/TutorialSliderEventArgs.h"

bool TutorialManager::ActivateTutorial = false;

namespace {
Ref<TutorialManager>& InstanceRef() {
    static Ref<TutorialManager> instance;
    return instance;
}
}  // namespace

TutorialManager* TutorialManager::Instance() { return InstanceRef().get(); }

void TutorialManager::Awake() { InstanceRef() = this; }

void TutorialManager::Start() { StartCoroutine(StartAfterAFrame()); }

Routine TutorialManager::StartAfterAFrame() {
    co_await WaitForNextFrame{};
    // Read after the wait, so a flag set during the first frame still counts.
    if (!ActivateTutorial) co_return;
    if (!SuccessAudio) SuccessAudio = GetComponent<AudioSource>();
    StartTutorial();
}

const TutorialCompositeStep* TutorialManager::CurrentStep() const {
    if (!IsTutorial || current_ < 0 || current_ >= static_cast<int>(steps_.size())) return nullptr;
    return steps_[static_cast<size_t>(current_)].get();
}

void TutorialManager::StartTutorial() {
    // One run for each manager: once finished_ is set, further calls do nothing.
    if (IsTutorial || finished_) return;
    // The flag is static and would outlive this object; clearing it keeps a later manager from
    // starting the tutorial unasked.
    ActivateTutorial = false;
    IsTutorial = true;
    if (GameObject* panel = Parts.TutorialPanel.get()) panel->SetActive(true);
    TutorialLists::Clear();
    // One arrow and one pointer serve every marker step.
    for (Ref<GameObject>* marker : {&Parts.Arrow, &Parts.ArrowSimple})
        if (GameObject* prototype = marker->get()) {
            // The inactive copy takes the prototype's place in Parts before the script is given
            // Parts.
            GameObject* copy = Instantiate(prototype);
            copy->SetActive(false);
            *marker = copy;
        }
    UseTouchInput(true);
    // The on-screen controls exist once the player's input has woken.
    if (!Parts.MoveJoystick && !Parts.MoveJoystickName.empty()) Parts.MoveJoystick = GameObject::Find(Parts.MoveJoystickName);
    if (!Parts.LookTouchpad && !Parts.LookTouchpadName.empty()) Parts.LookTouchpad = GameObject::Find(Parts.LookTouchpadName);
    // The script shows the joystick and the touchpad when moving and turning are allowed.
    TutorialControls::SetShown(Parts.MoveJoystick.get(), false);
    TutorialControls::SetShown(Parts.LookTouchpad.get(), false);
    steps_.clear();
    TutorialScript script(this, *this, Parts, steps_);
    if (WriteScript) WriteScript(script);
    else script.AddAll();
    // Heard for the whole run, before any step waits for a Root, so the Root is listed first.
    rootCreated_ = EventBus::AddListener("OnNewRootCreated", [this](const EventArgs& e) {
        const auto* args = e.As<NewRootCreatedEventArgs>();
        // An event of another kind or without an object is not listed, so it uses up no index.
        if (!args || !args->RootObject) return;
        Roots.emplace_back(args->RootObject);
        Debug::Log("new root received");
    });
    // Set before the first Enter, because an instant step calls NextStepTriggered from inside it
    // and that call starts from this index.
    current_ = 0;
    if (steps_.empty()) {
        EndTutorial();
        return;
    }
    steps_[0]->Enter();
}

// Steps may move the machine from inside their own Enter, Exit or event handlers: every call looks
// the running step up again by index and holds no reference across a step's code.
TutorialCompositeStep* TutorialManager::Running() {
    // IsTutorial may be set from outside without a script (tests of the registrations).
    if (!IsTutorial || current_ < 0 || current_ >= static_cast<int>(steps_.size())) return nullptr;
    return steps_[static_cast<size_t>(current_)].get();
}

void TutorialManager::NextStepTriggered() {
    TutorialCompositeStep* running = Running();
    if (!running) return;
    running->Exit();
    // Exit runs the step's own code, which may have ended the tutorial; the index then stays and
    // no step is entered.
    if (!IsTutorial) return;
    current_ += 1;
    // With five steps, going on from index 4 gives 5, which is past the end and finishes the run.
    if (current_ >= static_cast<int>(steps_.size())) {
        EndTutorial();
        Debug::Log("tutorial finish");
        AnalyticsService::LogEvent("tutorial finish");
        return;
    }
    const size_t index = static_cast<size_t>(current_);
    Debug::Log("new step: " + std::string(steps_[index]->Action->Kind()) + " " + std::to_string(current_));
    AnalyticsService::LogEvent("Tutorial Step " + std::to_string(current_));
    // Kept last: an instant step comes back into this method from its Enter, so by the time this
    // returns current_ may be several steps further.
    steps_[index]->Enter();
}

void TutorialManager::PreviousStepTriggered(int count) {
    TutorialCompositeStep* running = Running();
    if (!running) return;
    running->Exit();
    if (!IsTutorial) return;
    // Going back 3 from step 2 stops at 0. At step 0 the same step is exited and entered again.
    current_ = std::max(0, current_ - count);
    const size_t index = static_cast<size_t>(current_);
    Debug::Log("prev step: " + std::string(steps_[index]->Action->Kind()));
    steps_[index]->Enter();
}

void TutorialManager::SuccessSound() {
    if (AudioSource* audio = SuccessAudio.get()) audio->Play();
}

// Callers exit the running step first, since Running finds none once IsTutorial is false. From
// then on, late calls from triggers do nothing.
void TutorialManager::EndTutorial() {
    if (GameObject* panel = Parts.TutorialPanel.get()) panel->SetActive(false);
    IsTutorial = false;
    finished_ = true;
    rootCreated_.Reset();
    // Shown whatever the last step left, so a run abandoned while movement was forbidden still
    // gives the controls back.
    TutorialControls::SetShown(Parts.MoveJoystick.get(), true);
    TutorialControls::SetShown(Parts.LookTouchpad.get(), true);
    UseTouchInput(false);
}

void TutorialManager::UseTouchInput(bool on) {
    if (on) {
        inputTypes_.clear();
        for (SmartInputManager* input : GameObject::FindObjectsOfType<SmartInputManager>(true)) {
            // The type is saved before it is overwritten, for the call with `on` false to restore.
            inputTypes_.emplace_back(input, static_cast<int>(input->inputType));
            input->inputType = InputType::Touch;
            input->UnblockCursor();
        }
        return;
    }
    // An input destroyed during the run is skipped. The list is emptied afterwards, so a second
    // call changes nothing.
    for (auto& [input, type] : inputTypes_)
        if (SmartInputManager* live = input.get()) live->inputType = static_cast<InputType>(type);
    inputTypes_.clear();
}

void TutorialManager::Update() {
    if (TutorialCompositeStep* running = Running()) running->Tick();
}

void TutorialManager::OnTapButtonDown() { EventBus::DispatchEvent("TapButtonDown"); }
void TutorialManager::OnTapButtonClick() { EventBus::DispatchEvent("TapButtonClick"); }
void TutorialManager::OnTapButtonUp() { EventBus::DispatchEvent("TapButtonUp"); }

// TutorialSliderStep listens for this event and copies the value to its target slider.
void TutorialManager::OnSliderValueChange(float value) {
    TutorialSliderEventArgs args;
    args.Value = value;
    EventBus::DispatchEvent("TutorialSliderChange", args);
}

void TutorialManager::OnLeaveTutorialButton() {
    if (!IsTutorial) return;
    // Must come before EndTutorial, after which the step could no longer be found and its hints
    // would stay up.
    if (TutorialCompositeStep* running = Running()) running->Exit();
    EndTutorial();
    AnalyticsService::LogEvent("Leave tutorial button clicked");
}

void TutorialManager::OnDestroy() {
    // The scene goes: the running step lets go of its listeners and hints first.
    if (IsTutorial) {
        if (TutorialCompositeStep* running = Running()) running->Exit();
        EndTutorial();
    }
    // Another manager may have taken the slot in its own Awake; only this one's entry is cleared.
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

void TutorialManager::OnPutBlockToRoot(Root& root, const Point& cell) {
    // Stays -1 for a Root that isn't listed, so all such Roots share one entry. With two listed,
    // the second gives 1.
    int index = -1;
    for (size_t i = 0; i < Roots.size(); ++i)
        if (Roots[i].get() == root.gameObject()) index = static_cast<int>(i);
    // try_emplace leaves an existing entry alone, so later blocks don't replace the first cell.
    FirstCellByRoot.try_emplace(index, cell);
}

void TutorialManager::AddConnection(Connection* c) { Connections.emplace_back(c); }
void TutorialManager::AddEngine(GameObject* engine) { Engines.emplace_back(engine); }
void TutorialManager::AddDriverSeat(DriverSeat& seat) { DriverSeats.emplace_back(&seat); }
