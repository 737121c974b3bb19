#pragma once

#include <memory>
#include <string>

#include "app/catalogues/SaveDownload.h"
#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Slider;
class Text;

// The news feed panel: a post's open control downloads its attached level into the slot
// "vk-feed-<id>" and loads it. Back and Escape return to the main menu.
class VKFeed final : public Behaviour {
public:
    Ref<GameObject> DownloadPopup, ErrorPopup, DarkPanel, LoadingPanel, BackPanel;
    Ref<Text> DownloadPopupName, ErrorMessage;
    Ref<Slider> DownloadSlider;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Download(const std::string& url, const std::string& saveName);
    void OnCancelDownload();
    // The name the shared progress popup binds.
    void CancelDownload() { OnCancelDownload(); }
    void ShowError(const std::string& text);
    void CloseError();
    void OnBackClicked();

private:
    void OnDownloaded(const std::string& name, const std::string& path, const std::string& error);

    Subscription docRequests_;
    std::shared_ptr<SaveDownload> download_ = std::make_shared<SaveDownload>();
};
