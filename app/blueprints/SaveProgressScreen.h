#pragma once

#include <string>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/Ref.h"

class GameObject;
class Slider;
class Text;

// The overlay shown while a level or a blueprint is written: the file's name, the Roots done and
// the present one's progress. It fills the save service's progress hooks while it exists; its
// cancel button stops the running save (a routine on the event bus's object).
class SaveProgressScreen final : public Behaviour {
public:
    static SaveProgressScreen* Instance() { return instance_.get(); }

    Ref<GameObject> Root;  // the overlay
    Ref<Text> FileName;
    Ref<Slider> MainSlider;
    Ref<Slider> SecondSlider;
    Coroutine SaveRoutine;  // set by whoever starts a save

    void ShowProgress(const std::string& fileName, int steps);
    void CloseProgress();
    // Stops the save where it is and gives the game its time scale back; nothing else is undone.
    void OnCancelClicked();
    void OnSaveProgress(int rootsDone, float progress);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Ref<SaveProgressScreen> instance_;
    Subscription progressSub_;
};
