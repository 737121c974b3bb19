/*
 * Keeps one popup protocol for the catalogue panels: the dimmer and error popup go up and come
 * down together, and the back key acts on the topmost layer alone. OpenDownloadedLevel hands a
 * stored save to SaveManager and reports its outcome as text, where an empty string means success.
 */
#include "app/catalogues/PanelPopups.h"

#include "app/menus/MenuKeys.h"
#include "app/menus/MenuPanels.h"
#include "app/services/AdsManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "saves/SaveManager.h"

namespace PanelPopups {

void ShowError(const Ref<GameObject>& dark, const Ref<GameObject>& errorPopup, const Ref<Text>& message,
               const std::string& text) {
    MenuPanels::Show(dark, true);
    if (Text* t = message.get()) t->SetText(text);
    MenuPanels::Show(errorPopup, true);
}

void CloseError(const Ref<GameObject>& dark, const Ref<GameObject>& errorPopup) {
    MenuPanels::Show(errorPopup, false);
    MenuPanels::Show(dark, false);
}

void OnBackKey(const Ref<GameObject>& errorPopup, const Ref<GameObject>& downloadPopup, const GameObject* panel,
               const std::function<void()>& closeError, const std::function<void()>& cancel,
               const std::function<void()>& back) {
    // An active error popup ends the call even when back was not pressed on it, so one key press
    // can't close the popup and also cancel the download or leave the panel.
    if (GameObject* error = errorPopup.get(); error && error->activeInHierarchy()) {
        if (MenuKeys::BackPressedOn(error)) closeError();
        return;
    }
    if (GameObject* popup = downloadPopup.get(); popup && popup->activeInHierarchy()) {
        if (MenuKeys::BackPressedOn(popup)) cancel();
        return;
    }
    if (MenuKeys::BackPressedOn(panel)) back();
}

std::string OpenDownloadedLevel(const std::string& name, const std::string& path, Behaviour* host,
                                const Ref<GameObject>& loadingPanel, const Ref<GameObject>& downloadPopup,
                                const char* placement) {
    MenuPanels::Show(loadingPanel, true);
    SaveManager& saves = SaveManager::Instance();
    // The slot name is set before the load starts.
    saves.SaveName = name;
    if (!saves.LoadCompressedSaveFile(path, host)) {
        // Only a failed load hides the panels here; on success both stay as they are.
        MenuPanels::Show(loadingPanel, false);
        MenuPanels::Show(downloadPopup, false);
        return "The level could not be loaded";
    }
    AdsManager::ShowInterstitial(placement);
    return {};
}

}  // namespace PanelPopups
