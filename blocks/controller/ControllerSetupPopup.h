#pragma once

#include <vector>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class Controller;
class ControllerEditButtons;
class ControllerRow;
class RectTransform;
class ScrollRect;
class Slider;
class Toggle;

// The controller's setup window: one row of eleven angles per linked bearing, the speed slider (in
// tenths of a step per second) and the loop toggle. Edits take effect when it closes.
class ControllerSetupPopup final : public Behaviour {
public:
    static constexpr float kRowHeight = 156;
    static constexpr float kExtraHeight = 75;

    Ref<GameObject> DarkPanel;
    Ref<Transform> Items;  // parent of the rows
    Ref<RectTransform> ContentRect, ItemsPanelRect;
    Ref<GameObject> RowTemplate;
    Ref<::Controller> Controller;
    Ref<::ScrollRect> ScrollRect;
    Ref<ControllerEditButtons> EditButtons;
    Ref<Slider> SpeedSlider;
    Ref<Toggle> LoopToggle;
    Ref<GameObject> Tip;  // shown while no bearing is linked

    // Loads the controls silently (opening changes nothing) and builds one row per bearing.
    void ShowPopup(::Controller& controller);
    // The rows' angles, the loop flag and, only when the player moved the slider, Speed = slider / 10
    // (an untouched slider would turn 0.25 into 0.2); raises "ControllerSettingsUpdate".
    void Apply();
    void Close();

    const std::vector<Ref<ControllerRow>>& rows() const { return rows_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine ScrollToTop();

    std::vector<Ref<ControllerRow>> rows_;
    bool speedMoved_ = false;
    Subscription speedSub_;
};
