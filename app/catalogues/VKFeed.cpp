/*
 * Turns a post's download request from the event bus into a running SaveDownload and then into an
 * opened level. Download raises the popup and starts the transfer, and OnDownloaded passes the
 * result to the shared PanelPopups ending, which calls back into ShowError on failure. The panel
 * listens only while enabled, and disabling it also cancels the transfer.
 */
#include "app/catalogues/VKFeed.h"

#include "app/catalogues/CatalogueSettings.h"
#include "app/catalogues/WebImage.h"
#include "app/catalogues/PanelPopups.h"
#include "app/menus/MenuPanels.h"
#include "app/services/AdsManager.h"
#include "core/EventBus.h"
#include "core/events/TwoStringsEventArgs.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "saves/SaveManager.h"

using MenuPanels::Show;

void VKFeed::Start() { WebImage::ClearCache(); }

void VKFeed::OnEnable() {
    Debug::Log("VKFeed Opened");
    AdsManager::ShowInterstitial("vkfeedopen");
    docRequests_ = EventBus::AddListener("DownloadVkPostDoc", [this](const EventArgs& e) {
        if (const auto* args = e.As<TwoStringsEventArgs>()) Download(args->DocUrl, args->SaveName);
    }, this);
}

void VKFeed::OnDisable() {
    docRequests_.Reset();
    OnCancelDownload();
}

void VKFeed::Update() {
    PanelPopups::OnBackKey(ErrorPopup, DownloadPopup, gameObject(), [this] { CloseError(); }, [this] { OnCancelDownload(); },
                           [this] { OnBackClicked(); });
}

void VKFeed::Download(const std::string& url, const std::string& saveName) {
    // One download at a time: a second request is dropped, and the popup keeps the first one's
    // name.
    if (download_->Running()) return;
    Show(DownloadPopup, true);
    Show(DarkPanel, true);
    if (Slider* s = DownloadSlider.get()) s->SetValue(0);
    if (Text* t = DownloadPopupName.get()) t->SetText(saveName);
    // The callbacks go through Ref instead of this, so an answer that finds the panel or slider
    // gone does nothing.
    Ref<VKFeed> self(this);
    Ref<Slider> slider = DownloadSlider;
    const bool started = download_->Start(
        CatalogueSettings::Client(), url, saveName,
        [slider](float percent) {
            if (Slider* s = slider.get()) s->SetValue(percent);
        },
        [self, saveName](const std::string& path, const std::string& error) {
            if (VKFeed* f = self.get()) f->OnDownloaded(saveName, path, error);
        });
    // A refused start calls nothing back, so the ending is run here by hand; it hides the popup
    // raised above and shows the error.
    if (!started) OnDownloaded(saveName, {}, "This post's level can't be downloaded");
}

void VKFeed::OnDownloaded(const std::string& name, const std::string& path, const std::string& error) {
    // The template reads this panel's popup fields and slider by name, so renaming one of them
    // breaks the build here.
    PanelPopups::FinishLevelDownload(*this, name, path, error, "loadingworld_vkfeed");
}

void VKFeed::OnCancelDownload() {
    // Also runs from OnDisable with no download going; SaveDownload::Cancel then has no request to
    // stop.
    Show(DownloadPopup, false);
    Show(DarkPanel, false);
    download_->Cancel();
}

void VKFeed::ShowError(const std::string& text) { PanelPopups::ShowError(DarkPanel, ErrorPopup, ErrorMessage, text); }

void VKFeed::CloseError() { PanelPopups::CloseError(DarkPanel, ErrorPopup); }

void VKFeed::OnBackClicked() {
    gameObject()->SetActive(false);
    Show(BackPanel, true);
}
