/*
 * Keeps a button in step with the static flag DragPlaceTool::PlaceOne. The listener added in Awake
 * shows or hides the button on each "OnControlSelected" event, and a click flips the flag. Both
 * paths draw through ShowSprite, which reads the flag afresh, so no copy of it is kept here.
 */
#include "app/ui/StretchButton.h"

#include "app/services/Localization.h"
#include "core/EventBus.h"
#include "core/events/ToolChangedArgs.h"
#include "core/tools/DragPlaceTool.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void StretchButton::Awake() {
    selectedSub_ = EventBus::AddListener(
        "OnControlSelected",
        [this](const EventArgs& e) {
            // Arguments of another type, or a tool that is not a DragPlaceTool, leave `drag` false
            // and hide the button.
            const auto* args = e.As<ToolChangedArgs>();
            const bool drag = args && dynamic_cast<const DragPlaceTool*>(args->Tool);
            // The mode may have changed while the button was hidden (the tutorial sets it).
            if (drag) ShowSprite();
            if (GameObject* button = Button.get()) button->SetActive(drag);
        },
        this);
}

void StretchButton::OnEnable() { ShowSprite(); }

// The listener captures `this`, so it must not outlive the component.
void StretchButton::OnDestroy() { selectedSub_.Reset(); }

void StretchButton::OnButtonClicked() {
    DragPlaceTool::PlaceOne = !DragPlaceTool::PlaceOne;
    ShowSprite();
}

void StretchButton::ShowSprite() {
    const bool one = DragPlaceTool::PlaceOne;
    // With no sprite for the current mode the image keeps the one it had.
    if (Image* image = ButtonImage.get(); image && (one ? One : Many)) image->SetSprite(one ? One : Many);
    if (Text* caption = Caption.get())
        caption->SetText(Localization::Translate(one ? "Game.Stretch.One" : "Game.Stretch.Many").value_or(one ? "One" : "Many"));
}
