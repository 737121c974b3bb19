/*
 * Turns a typed name and the world chosen beforehand into a started level. Showing the screen
 * proposes a free name and restores the empty choice; the create click checks the name, hands it
 * with the custom map data to SaveManager, and then starts either the plain world or the example
 * save. The checks run before any shared save state is changed, so a refused name leaves nothing
 * half set. World and custom map come from the statics of WorldSceneLoader, which must be set
 * before this screen is enabled.
 */
#include "app/menus/CreateMenu.h"

#include <set>

#include "app/menus/MenuKeys.h"
#include "app/menus/MenuPanels.h"
#include "app/services/Localization.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "saves/SaveManager.h"
#include "saves/SaveSlotFiles.h"
#include "saves/worlds/WorldSceneLoader.h"

using MenuPanels::Show;

namespace {

// The world's name is part of the key, so the choice is remembered per world; reading and writing
// both go through here.
std::string EmptyKey() { return "Empty" + std::string(WorldIdName(WorldSceneLoader::CurrentWorld())); }

}  // namespace

bool CreateMenu::SaveNameExists(std::string_view name) {
    for (const std::string& slot : SaveSlotFiles::ListSlotNames())
        if (slot == name) return true;
    return false;
}

std::string CreateMenu::MakeDefaultName() {
    const WorldId world = WorldSceneLoader::CurrentWorld();
    const std::string base =
        world == WorldId::CustomWorld ? WorldSceneLoader::CurrentCustomMapId : std::string(WorldIdName(world));
    const std::vector<std::string> names = SaveSlotFiles::ListSlotNames();
    const std::set<std::string, std::less<>> taken(names.begin(), names.end());
    // Gaps are reused: with numbers 0 and 2 taken the result ends in 1. When all thousand names
    // are taken, the fixed fallback is returned without a check.
    for (int n = 0; n < 1000; ++n) {
        std::string name = base + std::to_string(n);
        if (!taken.count(name)) return name;
    }
    return std::string(kNoFreeName);
}

void CreateMenu::OnEnable() {
    if (InputField* input = GameNameInput.get()) input->SetText(MakeDefaultName());
    if (Toggle* toggle = EmptyToggle.get()) {
        const bool bigWorld = WorldSceneLoader::CurrentWorld() == WorldId::BigWorld;
        toggle->gameObject()->SetActive(bigWorld);
        // Set without notifying, so that showing the stored choice does not write it back through
        // OnEmptyToggleChanged.
        if (bigWorld) toggle->SetIsOnWithoutNotify(PlayerPrefs::GetInt(EmptyKey(), 0) == 1);
    }
}

void CreateMenu::Update() {
    if (!MenuKeys::BackPressedOn(gameObject())) return;
    // Escape closes an open error popup first; the return keeps the same press from also leaving
    // the screen.
    if (GameObject* popup = ErrorPopup.get(); popup && popup->activeInHierarchy()) {
        CloseError();
        return;
    }
    OnBack();
}

void CreateMenu::OnBack() {
    const bool custom = WorldSceneLoader::CurrentWorld() == WorldId::CustomWorld && CustomMapsCanvas.get();
    gameObject()->SetActive(false);
    Show(custom ? CustomMapsCanvas : SelectWorldCanvas, true);
}

void CreateMenu::OnCreateClicked() {
    const std::string name = GameNameInput.get() ? GameNameInput->text() : std::string();
    // A name that cannot be a slot file is refused here, before the save service would refuse it.
    if (name.empty() || !SaveSlotFiles::SlotNameProblem(name, SaveManager::kVersion).empty()) {
        ShowError(Localization::Translate("CreateMenu.InvalidFileName").value_or(std::string()));
        return;
    }
    if (SaveNameExists(name)) {
        ShowError(Localization::Translate("CreateMenu.AlreadyExists").value_or(std::string()));
        return;
    }
    SaveManager& saves = SaveManager::Instance();
    if (!saves.SetSaveName(name)) return;
    saves.LoadAfterScene = false;
    const WorldId world = WorldSceneLoader::CurrentWorld();
    if (world == WorldId::CustomWorld) {
        saves.CurrentCustomMapId = WorldSceneLoader::CurrentCustomMapId;
        saves.CurrentCustomMapName = WorldSceneLoader::CurrentCustomMapName;
    } else {
        // Clears what an earlier custom map left, so that a level on another world does not carry
        // its id.
        saves.CurrentCustomMapId.clear();
        saves.CurrentCustomMapName.clear();
    }
    Show(LoadingScreen, true);
    // Only matters for the big world: the other worlds take the first branch whatever the hidden
    // toggle says.
    const bool empty = EmptyToggle.get() && EmptyToggle->isOn();
    Debug::Log("create level " + name + " on " + std::string(WorldIdName(world)));
    if (world != WorldId::BigWorld || empty) {
        // A world this build cannot open says so, and the menu stays usable.
        if (!WorldSceneLoader::LoadCurrentWorld(this)) {
            Show(LoadingScreen, false);
            SaveManager::ReportError(Localization::Translate("Menu.WorldUnavailable").value_or(std::string()));
        }
    } else if (!saves.LoadExampleSave(this)) {
        Show(LoadingScreen, false);  // the save service said why
    }
}

void CreateMenu::ShowError(const std::string& text) {
    Show(DarkPanel, true);
    if (Text* message = ErrorMessage.get()) message->SetText(text);
    Show(ErrorPopup, true);
}

void CreateMenu::CloseError() {
    Show(DarkPanel, false);
    Show(ErrorPopup, false);
}

void CreateMenu::OnEmptyToggleChanged(bool on) { PlayerPrefs::SetInt(EmptyKey(), on ? 1 : 0); }
