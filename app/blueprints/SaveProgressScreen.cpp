/*
 * Shows how far a running save has come. Awake puts two hooks into the save service, which open
 * and close the overlay, and subscribes to the SaveProgress events that move both sliders.
 * OnDestroy takes all of this back. Cancelling depends on SaveRoutine having been set by the code
 * that started the save.
 */
#include "app/blueprints/SaveProgressScreen.h"

#include "core/EventBus.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "saves/SaveManager.h"
#include "saves/SaveProgressEventArgs.h"

void SaveProgressScreen::Awake() {
    instance_ = Ref<SaveProgressScreen>(this);
    Ref<SaveProgressScreen> self(this);
    SaveManager& saves = SaveManager::Instance();
    saves.ShowProgress = [self](const std::string& name, int steps) {
        if (SaveProgressScreen* screen = self.get()) screen->ShowProgress(name, steps);
    };
    saves.CloseProgress = [self] {
        if (SaveProgressScreen* screen = self.get()) screen->CloseProgress();
    };
    progressSub_ = EventBus::AddListener(
        "SaveProgress",
        [this](const EventArgs& e) {
            if (const auto* args = e.As<SaveProgressEventArgs>()) OnSaveProgress(args->RootIndex, args->Progress);
        },
        this);
}

void SaveProgressScreen::OnDestroy() {
    progressSub_.Reset();
    // If another screen has woken since, instance_ and the hooks belong to that one, and clearing
    // them here would cut it off from the service.
    if (instance_.get() == this) {
        instance_ = {};
        SaveManager::Instance().ShowProgress = nullptr;
        SaveManager::Instance().CloseProgress = nullptr;
    }
}

void SaveProgressScreen::ShowProgress(const std::string& fileName, int steps) {
    if (Text* name = FileName.get()) name->SetText(fileName);
    if (Slider* main = MainSlider.get()) {
        // The range is at least 1, so a save announced with 0 steps still has a slider that can
        // move.
        main->SetMaxValue(float(steps > 0 ? steps : 1));
        main->SetValueWithoutNotify(0);
    }
    if (Slider* second = SecondSlider.get()) second->SetValueWithoutNotify(0);
    if (GameObject* root = Root.get()) root->SetActive(true);
}

void SaveProgressScreen::CloseProgress() {
    if (GameObject* root = Root.get()) root->SetActive(false);
    SaveRoutine = {};
}

void SaveProgressScreen::OnSaveProgress(int rootsDone, float progress) {
    // The main slider counts whole Roots plus the part of the present one: with 2 done and
    // progress 0.5 it stands at 2.5, while the second shows 0.5.
    if (Slider* main = MainSlider.get()) main->SetValueWithoutNotify(float(rootsDone) + progress);
    if (Slider* second = SecondSlider.get()) second->SetValueWithoutNotify(progress);
}

void SaveProgressScreen::OnCancelClicked() {
    // The stop needs the handle, so it is cleared afterwards. Without a running save the stop is
    // skipped, but the overlay is still hidden and the time scale restored.
    if (EventBus* bus = EventBus::Instance(); bus && SaveRoutine) bus->StopCoroutine(SaveRoutine);
    SaveRoutine = {};
    if (GameObject* root = Root.get()) root->SetActive(false);
    SaveManager::Instance().RestoreTimeScale();
}
