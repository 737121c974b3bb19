/*
 * Switches the potato gun between its hand and placeable forms. The choice lives in the static
 * PotatoGunHandTool::HandMode; a click flips it, and Apply brings the sprite and the selected tool
 * in line. Selecting either form runs Apply as well, so the stored mode wins over the form picked.
 */
#include "player/PotatoGunModeButton.h"

#include "core/EventBus.h"
#include "core/build/BuildController.h"
#include "core/events/ToolChangedArgs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "player/PotatoGunHandTool.h"

void PotatoGunModeButton::Awake() {
    ShowSprite();
    selectedSub_ = EventBus::AddListener(
        "OnControlSelected",
        [this](const EventArgs& e) {
            const auto* args = e.As<ToolChangedArgs>();
            const bool gun = args && (args->ItemType == ItemType::PotatoGun || args->ItemType == ItemType::PotatoGunTool);
            if (gun) Apply();
            if (GameObject* button = Button.get()) button->SetActive(gun);
        },
        this);
}

void PotatoGunModeButton::OnDestroy() { selectedSub_.Reset(); }

void PotatoGunModeButton::ShowSprite() {
    if (Image* image = ButtonImage.get()) image->SetSprite(PotatoGunHandTool::HandMode ? Hand : Place);
}

void PotatoGunModeButton::OnButtonClicked() {
    PotatoGunHandTool::HandMode = !PotatoGunHandTool::HandMode;
    Apply();
}

void PotatoGunModeButton::Apply() {
    ShowSprite();
    ::BuildController* controller = BuildController.get();
    if (!controller) return;
    const ItemType wanted = PotatoGunHandTool::HandMode ? ItemType::PotatoGunTool : ItemType::PotatoGun;
    // Apply also runs from the "OnControlSelected" handler, so changing the tool without this
    // comparison could lead back here again and again.
    if (controller->SelectedTool() != wanted) controller->Change(wanted, false);
}
