#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Point.h"
#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "tutorial/TutorialCompositeStep.h"
#include "tutorial/TutorialLists.h"
#include "tutorial/TutorialMachine.h"
#include "tutorial/TutorialSceneParts.h"

class AudioSource;
class Connection;
class DriverSeat;
class Root;
class SmartInputManager;
class TutorialScript;

// The step machine that walks a new player through building and driving a first car, one small
// task at a time. It starts when the build scene comes up with ActivateTutorial set; nothing of it
// is stored. Exactly one step is entered while it runs, and none once it ended or was left.
class TutorialManager : public Behaviour, public TutorialMachine, public TutorialLists {
public:
    using Steps = std::vector<std::unique_ptr<TutorialCompositeStep>>;

    static TutorialManager* Instance();
    static bool ActivateTutorial;  // asked for by the menu; cleared when the script starts

    bool IsTutorial = false;
    TutorialSceneParts Parts;
    Ref<AudioSource> SuccessAudio;
    // Writes the steps (the whole script unless a test gives its own).
    std::function<void(TutorialScript&)> WriteScript;

    int CurrentStepIndex() const { return current_; }
    size_t StepCount() const { return steps_.size(); }
    const TutorialCompositeStep* CurrentStep() const;
    bool Finished() const { return finished_; }

    void StartTutorial();
    void NextStepTriggered() override;
    void PreviousStepTriggered(int count) override;
    void SuccessSound() override;

    // The panel's controls.
    void OnTapButtonDown();
    void OnTapButtonClick();
    void OnTapButtonUp();
    void OnSliderValueChange(float value);
    void OnLeaveTutorialButton();

    // Registrations from the model while the tutorial runs. The first cell put on a Root is kept
    // under its index (-1 for one not made in the tutorial).
    void OnPutBlockToRoot(Root& root, const Point& cell);
    void AddConnection(Connection* c);
    void AddEngine(GameObject* engine);
    void AddDriverSeat(DriverSeat& seat);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine StartAfterAFrame();
    TutorialCompositeStep* Running();
    void EndTutorial();
    void UseTouchInput(bool on);

    Steps steps_;
    int current_ = 0;
    bool finished_ = false;
    Subscription rootCreated_;
    std::vector<std::pair<Ref<SmartInputManager>, int>> inputTypes_;  // as they were before
};
