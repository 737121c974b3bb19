/*
 * Branches from the play screen to the other menu panels. The click methods go through Open, which
 * hides this screen, shows the target if it is set and logs the click; the tutorial is handed to
 * MainMenu instead.
 */
#include "app/menus/LoadOrNewMenu.h"

#include "app/menus/MainMenu.h"
#include "app/menus/MenuKeys.h"
#include "app/services/AnalyticsService.h"
#include "app/services/RatePromptPrefs.h"
#include "app/services/RemoteSettings.h"
#include "engine/scene/GameObject.h"
#include "saves/SaveManager.h"

void LoadOrNewMenu::OnEnable() {
    const RemoteSettings* settings = RemoteSettings::Instance();
    // All three must hold: settings exist, they ask for it, and the time spent is above 1800, so
    // exactly 1800 gives no frame.
    const bool highlight = settings && settings->HighlightOnline && RatePromptPrefs::GetTimeSpent() > 1800;
    if (GameObject* frame = HighlightOnline.get()) frame->SetActive(highlight);
}

void LoadOrNewMenu::Update() {
    if (MenuKeys::BackPressedOn(gameObject())) OnBackClicked();
}

void LoadOrNewMenu::Open(const Ref<GameObject>& target, const char* event) {
    gameObject()->SetActive(false);
    if (GameObject* g = target.get()) g->SetActive(true);
    AnalyticsService::LogEvent(event);
}

void LoadOrNewMenu::NewGame() {
    SaveManager::Instance().LoadAfterScene = false;
    Open(SelectWorldCanvas, "NewGame clicked");
}

void LoadOrNewMenu::LoadGame() { Open(SlotsCanvas, "LoadGame clicked"); }
void LoadOrNewMenu::OnWorkShopClicked() { Open(WorkshopPanel, "workshop clicked"); }
void LoadOrNewMenu::OnModsClicked() { Open(ModsPanel, "mods clicked"); }
void LoadOrNewMenu::OnOnlineClicked() { Open(OnlineCanvas, "online clicked"); }
void LoadOrNewMenu::OnCustomMapsClicked() { Open(CustomMapsPanel, "custom maps clicked"); }

void LoadOrNewMenu::OnTutorialClicked() {
    // Open is not used, so this screen stays active and is still there if the tutorial cannot be
    // loaded.
    if (::MainMenu* menu = MainMenu.get()) menu->LoadTutorial();
    AnalyticsService::LogEvent("tutorial clicked");
}

void LoadOrNewMenu::OnBackClicked() { Open(MainMenuPanel, "back from loadornew clicked"); }
