#pragma once

#include <array>
#include <cstdint>

#include "blocks/controller/BearingInfo.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class ControllerEditButtons;
class Text;

// One bearing's row in the controller popup: its number and its eleven angles, each with a button
// that points the shared editor at it. Edits stay in the row until the popup closes.
class ControllerRow final : public Behaviour {
public:
    using Angles = std::array<int32_t, BearingInfo::kTaskCount>;

    Ref<Text> Number;
    std::array<Ref<Text>, BearingInfo::kTaskCount> Rotations;
    std::array<Ref<Transform>, BearingInfo::kTaskCount> RotationButtons;  // each holds one Button
    Ref<ControllerEditButtons> EditorButtons;

    void Init(int number, const Angles& angles);
    // A second press on the selected angle hides the editor; any other shows it beside the button.
    void OnButtonClick(int index);
    // Angles stay within -360..360.
    void OnIncClick(int index, int amount);
    void OnDecClick(int index, int amount);
    const Angles& GetRotations() const { return angles_; }
    int selected() const { return selected_; }

private:
    void Show(int index);

    int selected_ = -1;
    Angles angles_{};
    int number_ = 0;
};
