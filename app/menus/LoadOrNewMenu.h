#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class MainMenu;

// The play screen: new game (world choice), load game (slots), the catalogues, the tutorial. Each
// branch hides this screen first; back (and Escape) returns to the main menu.
class LoadOrNewMenu final : public Behaviour {
public:
    Ref<GameObject> SelectWorldCanvas, SlotsCanvas, WorkshopPanel, ModsPanel, CustomMapsPanel, MainMenuPanel;
    Ref<::MainMenu> MainMenu;
    // Drawn around the online entry for players who have played a while, when the remote settings ask.
    Ref<GameObject> HighlightOnline;
    Ref<GameObject> OnlineCanvas;  // the online screens, opened by the online entry

    void OnEnable() override;
    void Update() override;

    void NewGame();
    void LoadGame();
    void OnWorkShopClicked();
    void OnModsClicked();
    void OnCustomMapsClicked();
    void OnTutorialClicked();
    void OnOnlineClicked();
    void OnBackClicked();

private:
    void Open(const Ref<GameObject>& target, const char* event);
};
