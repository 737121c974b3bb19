/*
 * Keeps the rotate buttons and the angle label in step with the selected tool. Awake makes two
 * subscriptions: "OnControlSelected" shows or hides the controls by way of Turns and Show, and
 * "RotateAngle" writes the label by way of FormatAngle. In the other direction, the Rotate methods
 * send plain events without arguments.
 */
#include "player/RotateButtons.h"

#include <charconv>

#include "core/EventBus.h"
#include "core/events/RotateAngleEventArgs.h"
#include "core/events/ToolChangedArgs.h"
#include "core/tools/DragPlaceTool.h"
#include "core/tools/GravityTool.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "player/BlockPlacementTool.h"
#include "player/DecorationPlacementTool.h"

// A null tool gives false, because dynamic_cast of a null pointer is null. A new kind of turning
// tool has to be added here, or the buttons stay hidden for it.
bool RotateButtons::Turns(const IBuildTool* tool) {
    return dynamic_cast<const BlockPlacementTool*>(tool) || dynamic_cast<const DecorationPlacementTool*>(tool) ||
           dynamic_cast<const DragPlaceTool*>(tool) || dynamic_cast<const GravityTool*>(tool);
}

std::string RotateButtons::FormatAngle(float degrees) {
    // Room for ordinary angles, so 22.5 becomes "22.50" and the sign. A number too long for the
    // buffer makes to_chars fail, which leaves the bare degree sign.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, degrees, std::chars_format::fixed, 2);
    if (ec != std::errc()) return "\u00B0";
    return std::string(buffer, end) + "\u00B0";
}

void RotateButtons::Awake() {
    selectedSub_ = EventBus::AddListener(
        "OnControlSelected",
        [this](const EventArgs& e) {
            const auto* args = e.As<ToolChangedArgs>();
            const bool shown = args && Turns(args->Tool);
            Show(shown);
            // The old angle belonged to the previous selection, so the label stays blank until the
            // next "RotateAngle".
            if (Text* label = Angle.get(); label && shown) label->SetText("");
        },
        this);
    angleSub_ = EventBus::AddListener(
        "RotateAngle",
        [this](const EventArgs& e) {
            const auto* args = e.As<RotateAngleEventArgs>();
            if (Text* label = Angle.get(); label && args) label->SetText(FormatAngle(args->Angle));
        },
        this);
}

void RotateButtons::OnDestroy() {
    selectedSub_.Reset();
    angleSub_.Reset();
}

void RotateButtons::Show(bool shown) {
    for (const Ref<GameObject>* button : {&CWRotateButton, &CCWRotateButton})
        if (GameObject* go = button->get()) go->SetActive(shown);
    if (Text* label = Angle.get()) label->gameObject()->SetActive(shown);
}

void RotateButtons::RotateCW() { EventBus::DispatchEvent("RotateCW"); }
void RotateButtons::RotateCCW() { EventBus::DispatchEvent("RotateCCW"); }
void RotateButtons::RotateCWDown() { EventBus::DispatchEvent("RotateCWDown"); }
void RotateButtons::RotateCWUp() { EventBus::DispatchEvent("RotateCWUp"); }
void RotateButtons::RotateCCWDown() { EventBus::DispatchEvent("RotateCCWDown"); }
void RotateButtons::RotateCCWUp() { EventBus::DispatchEvent("RotateCCWUp"); }
