/*
 * Shows one bearing's number and its eleven angles, and lets the player edit them. Clicking an
 * angle places the shared editor beside it and points the editor at this row; the editor then
 * calls back OnIncClick or OnDecClick with that index. Those change angles_ and refresh the
 * matching text.
 */
#include "blocks/controller/ControllerRow.h"

#include <algorithm>
#include <string>

#include "blocks/controller/ControllerEditButtons.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kMaxAngle = 360;
constexpr float kEditorOffset = 9.25f;  // world units right of the pressed button

bool InRange(int index) { return index >= 0 && index < static_cast<int>(BearingInfo::kTaskCount); }

}  // namespace

void ControllerRow::Init(int number, const Angles& angles) {
    angles_ = angles;
    number_ = number;
    if (Text* n = Number.get()) {
        const std::string text = std::to_string(number);
        n->SetText(text);
        // Numbers of two or more digits get a smaller font.
        n->SetFontSize(text.size() < 2 ? 72 : 50);
    }
    for (int i = 0; i < static_cast<int>(angles_.size()); ++i) {
        Show(i);
        const Transform* holder = RotationButtons[static_cast<size_t>(i)].get();
        Button* button = holder ? holder->gameObject()->GetComponentInChildren<Button>(true) : nullptr;
        // The index is captured by value, so each button keeps its own after the loop moves on.
        if (button) button->onClick.AddListener(this, [this, i] { OnButtonClick(i); });
    }
}

void ControllerRow::OnButtonClick(int index) {
    Debug::Log("on button click " + std::to_string(index));
    if (!InRange(index)) return;
    ControllerEditButtons* editor = EditorButtons.get();
    // A second click on the selected angle closes the editor and clears the selection.
    if (index == selected_) {
        if (editor) editor->gameObject()->SetActive(false);
        selected_ = -1;
        return;
    }
    if (editor) {
        editor->gameObject()->SetActive(true);
        if (const Transform* button = RotationButtons[static_cast<size_t>(index)].get())
            editor->transform()->SetPosition(button->position() + Vector3::right * kEditorOffset);
        // Row and index are set together, because the editor's buttons use both to find the angle
        // to change.
        editor->ControllerRow = this;
        editor->Index = index;
    }
    selected_ = index;
}

void ControllerRow::OnIncClick(int index, int amount) {
    if (!InRange(index)) return;
    int32_t& angle = angles_[static_cast<size_t>(index)];
    // The sum is capped, not refused: 355 plus 10 gives 360.
    angle = std::min(angle + amount, kMaxAngle);
    Show(index);
}

void ControllerRow::OnDecClick(int index, int amount) {
    if (!InRange(index)) return;
    int32_t& angle = angles_[static_cast<size_t>(index)];
    // The lower limit mirrors the upper one: -355 less 10 gives -360.
    angle = std::max(angle - amount, -kMaxAngle);
    Show(index);
}

// Does not check the index itself; callers pass one already known to be in range.
void ControllerRow::Show(int index) {
    if (Text* t = Rotations[static_cast<size_t>(index)].get()) t->SetText(std::to_string(angles_[static_cast<size_t>(index)]));
}
