/*
 * Fills the window from a controller on opening and writes the edits back on closing. ShowPopup
 * loads the slider and toggle, then rebuilds the rows; while the window is open, the edits live
 * only in those rows and controls. Close hides the window and calls Apply, which copies them to
 * the controller and then dispatches the resulting settings as an event. The flag speedMoved_
 * links the slider's handler to Apply, so a speed the player did not touch is left alone.
 */
#include "blocks/controller/ControllerSetupPopup.h"

#include <cmath>

#include "blocks/controller/Controller.h"
#include "blocks/controller/ControllerEditButtons.h"
#include "blocks/controller/ControllerRow.h"
#include "blocks/detail/SliderPopupKeys.h"
#include "core/EventBus.h"
#include "core/events/ControllerSetupArgs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

void ControllerSetupPopup::OnEnable() {
    if (Slider* s = SpeedSlider.get()) speedSub_ = s->onValueChanged.Subscribe([this](float) { speedMoved_ = true; });
}

void ControllerSetupPopup::OnDisable() { speedSub_.Reset(); }

void ControllerSetupPopup::ShowPopup(::Controller& controller) {
    Controller = &controller;
    gameObject()->SetActive(true);
    if (GameObject* dark = DarkPanel.get()) dark->SetActive(true);
    speedMoved_ = false;
    // In float, as the slider shows it: 0.7 x 10 is 7 here (in double it would truncate to 6).
    const float tenths = controller.Speed() * 10.0f;
    if (Slider* s = SpeedSlider.get()) s->SetValueWithoutNotify(std::trunc(tenths));
    if (Toggle* loop = LoopToggle.get()) loop->SetIsOnWithoutNotify(controller.IsLooped());
    if (ControllerEditButtons* editor = EditButtons.get()) editor->gameObject()->SetActive(false);

    // Goes from the last child to the first, because DestroyImmediate removes a child at once and
    // would shift the indices of those after it.
    if (Transform* items = Items.get())
        for (int i = items->childCount() - 1; i >= 0; --i) DestroyImmediate(items->GetChild(i)->gameObject());
    rows_.clear();
    const size_t count = controller.BearingInfos.size();
    // Three bearings give 156 x 3 + 75 = 543; the content and the items panel get the same height.
    const float height = kRowHeight * static_cast<float>(count) + kExtraHeight;
    for (const Ref<RectTransform>& ref : {ContentRect, ItemsPanelRect})
        if (RectTransform* rect = ref.get()) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    if (GameObject* tip = Tip.get()) tip->SetActive(count == 0);

    GameObject* rowTemplate = RowTemplate.get();
    for (size_t i = 0; i < count && rowTemplate; ++i) {
        GameObject* go = Instantiate(rowTemplate, Items.get());
        if (go == nullptr) break;
        go->SetActive(true);
        ControllerRow* row = go->GetComponent<ControllerRow>();
        if (row == nullptr) continue;
        row->EditorButtons = EditButtons;
        row->Init(static_cast<int>(i) + 1, controller.BearingInfos[i].Tasks);
        rows_.emplace_back(row);
    }
    StartCoroutine(ScrollToTop());
}

Routine ControllerSetupPopup::ScrollToTop() {
    co_await WaitForEndOfFrame{};
    co_await WaitForEndOfFrame{};
    if (::ScrollRect* scroll = ScrollRect.get()) scroll->SetNormalizedPosition({0, 1});
}

void ControllerSetupPopup::Apply() {
    ::Controller* controller = Controller.get();
    if (controller == nullptr) return;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (const ControllerRow* row = rows_[i].get()) (void)controller->SetTasks(i, row->GetRotations());
    controller->ApplySettings();
    if (const Toggle* loop = LoopToggle.get()) controller->SetIsLooped(loop->isOn());
    // A slider moved to 7 stores 0.7.
    if (const Slider* s = SpeedSlider.get(); s && speedMoved_) controller->SetSpeed(s->value() / 10.0f);
    ControllerSetupArgs args;
    args.MultiblockGuid = detail::ItemGuidText(*controller);
    // Read back from the controller rather than from the rows, so listeners get the values it
    // holds after the update.
    for (const BearingInfo& info : controller->BearingInfos) args.Tasks.emplace_back(info.Tasks.begin(), info.Tasks.end());
    args.IsLooped = controller->IsLooped();
    args.Speed = controller->Speed();
    EventBus::DispatchEvent("ControllerSettingsUpdate", args);
}

// Apply still works on the hidden window: OnDisable here only drops the slider subscription, while
// rows_ and speedMoved_ stay as they were.
void ControllerSetupPopup::Close() {
    if (GameObject* dark = DarkPanel.get()) dark->SetActive(false);
    gameObject()->SetActive(false);
    Apply();
}
