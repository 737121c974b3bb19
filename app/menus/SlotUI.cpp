/*
 * Links one save slot's buttons to the slots menu: clicks are passed on with the slot's SaveName
 * and SaverVersion, and the menu does the actual work.
 */
#include "app/menus/SlotUI.h"

#include "app/menus/SlotsMenu.h"
#include "app/services/GameConstants.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "saves/SaveManager.h"

void SlotUI::Awake() {
    if (Button* b = OpenButton.get()) b->onClick.AddListener(this, [this] { OnSlotClicked(); });
    if (Button* b = ShareButton.get()) b->onClick.AddListener(this, [this] { OnShareClicked(); });
    if (Button* b = DeleteButton.get()) b->onClick.AddListener(this, [this] { OnDeleteClicked(); });
}

// Must be called again after SaverVersion changes, since nothing here watches it.
void SlotUI::Refresh() {
    const bool current = SaverVersion == SaveManager::kVersion;
    // Colour 1 is for saves of the running version, colour 0 for any other, older or newer.
    if (Image* back = Background.get()) back->SetColor(GameConstants::SlotColors()[current ? 1 : 0]);
    if (GameObject* badge = OldVersion.get()) badge->SetActive(!current);
}

void SlotUI::OnSlotClicked() {
    // A mismatch is only logged; the click still reaches the menu, which receives the version too.
    if (SaverVersion != SaveManager::kVersion) Debug::Log("opening a mismatch version");
    if (::SlotsMenu* menu = SlotsMenu.get()) menu->OnSlotClicked(SaveName, SaverVersion);
}

void SlotUI::OnDeleteClicked() {
    if (::SlotsMenu* menu = SlotsMenu.get()) menu->OnDeleteClicked(SaveName, SaverVersion);
}

void SlotUI::OnShareClicked() {
    if (::SlotsMenu* menu = SlotsMenu.get()) menu->OnShareClicked(SaveName, SaverVersion);
}
