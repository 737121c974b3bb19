#pragma once

#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Slider.h"

class Behaviour;
class Text;

// What the catalogue panels share about their popups.
namespace PanelPopups {

// The error popup over the dimmer with `text`, and both away again.
void ShowError(const Ref<GameObject>& dark, const Ref<GameObject>& errorPopup, const Ref<Text>& message,
               const std::string& text);
void CloseError(const Ref<GameObject>& dark, const Ref<GameObject>& errorPopup);

// Escape closes the error popup first, then cancels a running download, then leaves the panel.
void OnBackKey(const Ref<GameObject>& errorPopup, const Ref<GameObject>& downloadPopup, const GameObject* panel,
               const std::function<void()>& closeError, const std::function<void()>& cancel,
               const std::function<void()>& back);

// Loads a downloaded level save as the slot `name` with the loading panel up and asks for the
// advert of `placement`; on failure hides both popups again and returns the error to show.
std::string OpenDownloadedLevel(const std::string& name, const std::string& path, Behaviour* host,
                                const Ref<GameObject>& loadingPanel, const Ref<GameObject>& downloadPopup,
                                const char* placement);

// The end of a panel's level download: its error, or the level opened (OpenDownloadedLevel). `Panel`
// has the popups (DownloadPopup, DarkPanel, DownloadSlider, LoadingPanel) and ShowError.
template <class Panel>
void FinishLevelDownload(Panel& panel, const std::string& name, const std::string& path, const std::string& error,
                         const char* placement) {
    if (!error.empty()) {
        if (GameObject* popup = panel.DownloadPopup.get()) popup->SetActive(false);
        if (GameObject* dark = panel.DarkPanel.get()) dark->SetActive(false);
        panel.ShowError(error);
        return;
    }
    if (auto* slider = panel.DownloadSlider.get()) slider->SetValue(0);
    const std::string failed =
        OpenDownloadedLevel(name, path, &panel, panel.LoadingPanel, panel.DownloadPopup, placement);
    if (!failed.empty()) panel.ShowError(failed);
}

}  // namespace PanelPopups
