/*
 * Shows mods in pages on two tabs, one listing the online catalogue and one the mods folder, and
 * downloads and installs a chosen mod. Tab, sort and page clicks change the state fields and go
 * through StartActiveTab, which drops the load in progress and starts a coroutine that clears the
 * list and fills it with copies of the card template. Cards talk back through EventBus events,
 * subscribed in OnEnable and released in OnDisable. One download runs at a time, tracked by
 * download_ and the client that started it.
 */
#include "app/catalogues/ModsBrowser.h"

#include <ctime>

#include "app/catalogues/CatalogueCardText.h"
#include "app/catalogues/CatalogueSettings.h"
#include "app/catalogues/ModCard.h"
#include "app/catalogues/ModCardEventArgs.h"
#include "app/catalogues/PanelPopups.h"
#include "app/menus/MenuPanels.h"
#include "app/services/AdsManager.h"
#include "app/services/Localization.h"
#include "core/EventBus.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "mods/ModFiles.h"
#include "mods/ModInstaller.h"
#include "mods/ModJsonReader.h"
#include "mods/ModsCatalog.h"
#include "mods/ModsCatalogClient.h"
#include "mods/ModsLoader.h"
#include "saves/catalog/CountFormatter.h"
#include "saves/catalog/WebAddress.h"

using MenuPanels::Show;

namespace {

std::string Translate(std::string_view key) { return Localization::Translate(key).value_or(std::string(key)); }

void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.get()) t->SetText(value);
}

void SetShown(const Ref<Button>& button, bool on) {
    if (Button* b = button.get()) b->gameObject()->SetActive(on);
}

// Copies the switched-off template into the list and switches the copy on. Returns null if the
// template or the content is gone, and callers then stop adding the card.
ModCard* MakeCard(GameObject* tmpl, Transform* content) {
    if (!tmpl || !content) return nullptr;
    GameObject* copy = Instantiate(tmpl, content);
    copy->SetActive(true);
    return copy->GetComponent<ModCard>();
}

}  // namespace

// Rounds up without adding to count, which could overflow: with 10 per page, 20 mods give 19 / 10
// + 1 = 2 pages and 21 give 3. The result is never below 1, so an empty list still reads "1 / 1"
// and clamping to the last page cannot give a negative index.
int32_t ModsBrowser::PagesFor(int32_t count, int32_t pageSize) {
    if (pageSize <= 0 || count <= 0) return 1;
    return (count - 1) / pageSize + 1;
}

// Turns nanoseconds into whole seconds by way of milliseconds. Integer division rounds towards
// zero, so a negative time with a remainder is moved down by one: -1500 ms divides to -1 and
// becomes -2.
std::time_t ModsBrowser::ReleaseSeconds(int64_t lastupdate) {
    const int64_t millis = lastupdate / 1000000;
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    if (millis < 0 && millis % 1000 != 0) --seconds;
    return seconds;
}

void ModsBrowser::OnEnable() {
    SortMode = 2;
    CurrentPage = 0;
    SortAscending = false;
    Files::CreateDirectories(ModFiles::ModsFolder());
    UpdateSortTexts();
    // Gets the card out of an event, or null if the payload is of another type, in which case the
    // event is ignored. The listeners capture this lambda by value, as the local is gone by the
    // time they run.
    const auto card = [](const EventArgs& e) -> ModCard* {
        const auto* args = e.As<ModCardEventArgs>();
        return args ? args->Card : nullptr;
    };
    reload_ = EventBus::AddListener("ReloadModBrowser", [this](const EventArgs&) {
        BrowseTabActive ? OnBrowseClicked() : OnInstalledClicked();
    }, this);
    downloadMod_ = EventBus::AddListener("DownloadMod", [this, card](const EventArgs& e) {
        if (ModCard* c = card(e)) {
            DownloadMod(*c);
            AdsManager::ShowInterstitial("moddownload");
        }
    }, this);
    like_ = EventBus::AddListener("LikeMod", [card](const EventArgs& e) {
        if (ModCard* c = card(e)) ModsCatalogClient(CatalogueSettings::Client()).ReportLike(c->ID);
    }, this);
    dislike_ = EventBus::AddListener("DislikeMod", [card](const EventArgs& e) {
        if (ModCard* c = card(e)) ModsCatalogClient(CatalogueSettings::Client()).ReportDislike(c->ID);
    }, this);
    // Comes last because it starts the first page load, which depends on the sort mode and
    // direction set above.
    OnBrowseClicked();
}

void ModsBrowser::OnDisable() {
    reload_.Reset();
    downloadMod_.Reset();
    like_.Reset();
    dislike_.Reset();
    StopPageLoads();
    // The download is cancelled before ClearDownloads, so that the archives are not cleared away
    // under a running transfer.
    CancelDownload();
    ModInstaller::ClearDownloads();
}

void ModsBrowser::Update() {
    PanelPopups::OnBackKey(ErrorPopup, DownloadPopup, gameObject(), [this] { CloseError(); }, [this] { CancelDownload(); },
                           [this] { Close(); });
}

// Makes every earlier page load harmless. Coroutines still waiting are stopped, the running list
// request is cancelled, and the raised pageLoad_ makes a late answer fail its comparison: an
// answer tagged 5 is ignored once the counter stands at 6.
void ModsBrowser::StopPageLoads() {
    StopAllCoroutines();
    ++pageLoad_;
    if (listRequest_) CatalogueSettings::Client()->Cancel(listRequest_);
    listRequest_ = 0;
}

void ModsBrowser::StartActiveTab() {
    StopPageLoads();
    StartCoroutine(BrowseTabActive ? LoadOnlinePageRoutine() : LoadInstalledPageRoutine());
}

void ModsBrowser::ShowSortControls(bool browse) {
    SetShown(SortModeButton, browse);
    SetShown(AscendningModeButton, browse);
    SetShown(DeleteAllButton, !browse);
}

void ModsBrowser::OnBrowseClicked() {
    CurrentPage = 0;
    BrowseTabActive = true;
    ColourTabs();
    StartActiveTab();
    ShowSortControls(true);
}

void ModsBrowser::OnInstalledClicked() {
    CurrentPage = 0;
    BrowseTabActive = false;
    ColourTabs();
    StartActiveTab();
    ShowSortControls(false);
}

void ModsBrowser::OnSortModeChangeClick() {
    CurrentPage = 0;
    // Steps through 0, 1, 2 and back to 0, matching the order of kModes in UpdateSortTexts. The
    // installed list does not use the sort order, so only the browse tab reloads.
    SortMode = (SortMode + 1) % 3;
    UpdateSortTexts();
    if (BrowseTabActive) StartActiveTab();
}

void ModsBrowser::OnAscendingClick() {
    CurrentPage = 0;
    SortAscending = !SortAscending;
    UpdateSortTexts();
    if (BrowseTabActive) StartActiveTab();
}

void ModsBrowser::NextClick() {
    CurrentPage = (CurrentPage + 1) % PageCount();
    StartActiveTab();
}

void ModsBrowser::PrevClick() {
    // Adding PageCount() - 1 steps back without going negative: from page 0 of 3, (0 + 3 - 1) % 3
    // gives 2, the last page.
    CurrentPage = (CurrentPage + PageCount() - 1) % PageCount();
    StartActiveTab();
}

void ModsBrowser::ColourTabs() {
    if (Button* b = BrowseButton.get())
        if (auto* image = b->gameObject()->GetComponent<::Image>()) image->SetColor(BrowseTabActive ? SelectedTabColor : InactiveTabColor);
    if (Button* b = InstalledButton.get())
        if (auto* image = b->gameObject()->GetComponent<::Image>()) image->SetColor(BrowseTabActive ? InactiveTabColor : SelectedTabColor);
}

void ModsBrowser::UpdateSortTexts() {
    static const char* const kModes[] = {"Mods.Downloads", "Mods.LastUpdate", "Mods.TopRated"};
    SetText(SortModeText, Translate(kModes[SortMode >= 0 && SortMode < 3 ? SortMode : 2]));
    SetText(AscendingText, Translate(SortAscending ? "Mods.Ascending" : "Mods.Descending"));
}

void ModsBrowser::UpdatePageText() { SetText(PageText, std::to_string(CurrentPage + 1) + " / " + std::to_string(PageCount())); }

void ModsBrowser::ClearContent() {
    Transform* content = Content.get();
    if (!content) return;
    // Runs backwards because DestroyImmediate takes the child out at once and would shift the
    // indexes still to be visited. The empty row is kept and shown until the page routine decides
    // whether it is needed.
    for (int i = content->childCount() - 1; i >= 0; --i) {
        GameObject* child = content->GetChild(i)->gameObject();
        if (child == Empty.get()) child->SetActive(true);
        else DestroyImmediate(child);
    }
}

// Waits for two frame ends before moving the list, which gives the layout time to take in the
// cards just added; a position set earlier would relate to the old content size.
Routine ModsBrowser::ScrollToTop() {
    co_await WaitForEndOfFrame{};
    co_await WaitForEndOfFrame{};
    if (::ScrollRect* s = ScrollRect.get()) s->SetNormalizedPosition({0, 1});
}

Routine ModsBrowser::LoadOnlinePageRoutine() {
    ClearContent();
    co_await WaitForEndOfFrame{};
    // Read after the wait and kept by both callbacks, which act only if the counter is unchanged
    // and the browser still exists. The request skips whole pages: page 2 with 10 per page starts
    // at entry 20.
    const std::uint64_t load = pageLoad_;
    Ref<ModsBrowser> self(this);
    listRequest_ = ModsCatalogClient(CatalogueSettings::Client())
                       .RequestList(PageSize, CurrentPage * PageSize, SortMode, SortAscending ? 1 : 0,
                                    [self, load](const ModsCatalog& catalog) {
                                        if (ModsBrowser* b = self.get(); b && b->pageLoad_ == load) {
                                            b->listRequest_ = 0;
                                            b->ShowOnlinePage(catalog);
                                        }
                                    },
                                    [self, load](const std::string& error) {
                                        if (ModsBrowser* b = self.get(); b && b->pageLoad_ == load) {
                                            b->listRequest_ = 0;
                                            b->UpdatePageText();
                                            b->ShowError(error);
                                        }
                                    });
}

Routine ModsBrowser::LoadInstalledPageRoutine() {
    ClearContent();
    co_await WaitForEndOfFrame{};
    ShowInstalledPage();
}

void ModsBrowser::ShowOnlinePage(const ModsCatalog& catalog) {
    OnlinePageCount = PagesFor(catalog.count, PageSize);
    // The catalogue may have shrunk since the page was chosen, so the index is pulled back to the
    // last page before the page text is written.
    if (CurrentPage >= OnlinePageCount) CurrentPage = OnlinePageCount - 1;
    UpdatePageText();
    Show(Empty, catalog.mods.empty());
    for (const ModEntry& mod : catalog.mods) {
        ModCard* card = MakeCard(CardTemplate.get(), Content.get());
        if (!card) break;
        CatalogueCardText::Fill(*card, {mod.title, mod.description, mod.author, mod.version, mod.downloads,
                                        ReleaseSeconds(mod.lastupdate)});
        card->ID = mod.id;
        card->ImageUrl = mod.image;
        SetText(card->Likes, CountFormatter::Format(mod.likes));
        SetText(card->Dislikes, CountFormatter::Format(mod.dislikes));
        card->ShowInstalled(ModsLoader::IsModInstalled(mod.id));
        // Init comes after ID and ImageUrl are set, since it starts the picture and looks up the
        // stored vote by ID.
        card->Init();
    }
    StartCoroutine(ScrollToTop());
}

void ModsBrowser::ShowInstalledPage() {
    UpdatePageText();
    const std::vector<std::string> folders = ModInstaller::FindInstalledMods();
    Show(Empty, folders.empty());
    InstalledPageCount = PagesFor(static_cast<int32_t>(folders.size()), PageSize);
    if (CurrentPage >= InstalledPageCount) CurrentPage = InstalledPageCount - 1;
    UpdatePageText();
    // Taken from the clamped page: with 10 per page, page 1 covers folders 10 to 19. Folders that
    // get no card still use up a place, so a page can show fewer cards than PageSize.
    const std::size_t first = static_cast<std::size_t>(CurrentPage) * PageSize;
    for (std::size_t i = first; i < folders.size() && i < first + PageSize; ++i) AddInstalledModCard(folders[i]);
    StartCoroutine(ScrollToTop());
}

void ModsBrowser::AddInstalledModCard(const std::string& folder) {
    const std::filesystem::path dir(folder);
    const auto text = Files::IsFile(dir / "info.json") ? Files::ReadAllText(dir / "info.json") : std::nullopt;
    if (!text) return;  // "tools" and other folders without a description: counted, no card
    std::string error;
    const auto info = ParseModInfoJson(*text, &error);
    if (!info) {
        Debug::LogWarning("mod " + folder + ": " + error);
        return;
    }
    ModCard* card = MakeCard(CardTemplate.get(), Content.get());
    if (!card) return;
    SetText(card->Title, info->name);
    SetText(card->Description, info->description);
    card->ID = dir.filename().string();
    // The preview is read only from inside the mod's own folder.
    const auto preview = info->preview.empty() ? std::nullopt : ModFiles::Resolve(dir, info->preview);
    // Without a usable preview the path is the folder itself. That is no file, so ModCard::Init
    // draws no picture, yet it is not empty, and ModCard::OnUninstallClicked relies on that to
    // know an installed card.
    card->ImagePath = preview ? preview->string() : folder + "/";
    SetText(card->Author, "by " + info->author);
    SetText(card->Version, "ver. " + info->version);
    SetText(card->Downloads, "");
    SetText(card->ReleaseDate, "");
    SetShown(card->LikeButton, false);
    SetShown(card->DislikeButton, false);
    card->ShowInstalled(true);
    card->Init();
}

void ModsBrowser::DownloadMod(ModCard& card) {
    // The ID becomes part of a file path, so it must be a plain name. A non-zero download_ means a
    // transfer is running, and a second one is ignored.
    if (!ModFiles::IsPlainName(card.ID) || card.ID == "tools" || download_) return;
    const std::string url = ModsCatalogClient::GetModZipUrl(card.ID);
    if (!WebAddress::IsHttp(url)) {
        ShowError("No mods file store is set");
        return;
    }
    DownloadingCard = Ref<ModCard>(&card);
    Show(DownloadPopup, true);
    Show(DarkPanel, true);
    if (Slider* s = DownloadSlider.get()) s->SetValue(0);
    SetText(DownloadPopupName, card.Title.get() ? card.Title->text() : card.ID);
    SetText(DownloadPopupCaption, Translate("Mods.Downloading"));
    Files::CreateDirectories(ModInstaller::DownloadsFolder());
    // The client is remembered because CancelDownload must address the one that issued the
    // download id.
    downloadHttp_ = CatalogueSettings::Client();
    ModsCatalogClient(downloadHttp_).ReportDownload(card.ID);
    Ref<ModsBrowser> self(this);
    Ref<Slider> slider = DownloadSlider;
    download_ = downloadHttp_->DownloadFile(
        url, ModInstaller::ArchivePath(card.ID),
        [slider](std::uint64_t received, std::uint64_t total) {
            // A total of 0 is skipped, which avoids dividing by zero; 512 of 2048 bytes gives 25.
            if (Slider* s = slider.get(); s && total > 0) s->SetValue(float(double(received) * 100.0 / double(total)));
        },
        [self](const HttpResponse& response) {
            if (ModsBrowser* b = self.get()) b->OnDownloadCompleted(response);
        });
}

void ModsBrowser::OnDownloadCompleted(const HttpResponse& response) {
    // Cleared first, so that the finished transfer no longer blocks a new one and CancelDownload
    // has nothing left to cancel.
    download_ = 0;
    downloadHttp_ = nullptr;
    ModCard* card = DownloadingCard.get();
    // The card can be gone by now, for instance after a page change. The popup then closes and
    // nothing is installed; an error is shown only if the transfer itself failed.
    if (!response.ok() || !card) {
        Show(DownloadPopup, false);
        Show(DarkPanel, false);
        if (!response.ok())
            ShowError(!response.error.empty() ? response.error : "The server answered " + std::to_string(response.status));
        return;
    }
    SetShown(card->InstallButton, false);
    SetText(DownloadPopupCaption, Translate("Mods.Extracting"));
    if (Slider* s = DownloadSlider.get()) s->SetValue(0);
    std::string error;
    const bool installed = ModInstaller::Install(ModInstaller::ArchivePath(card->ID), card->ID, &error);
    Show(DownloadPopup, false);
    Show(DarkPanel, false);
    // Brings back the fitting button in either case: uninstall after success, install after a
    // failure. The progress popup and dimmer are hidden before ShowError, because the error popup
    // uses the same DarkPanel.
    card->ShowInstalled(installed);
    if (!installed) ShowError(error);
}

// Also called from OnDisable, with or without a transfer: the popups are hidden either way, and
// the client is asked to cancel only if an id is held.
void ModsBrowser::CancelDownload() {
    Show(DownloadPopup, false);
    Show(DarkPanel, false);
    if (download_ && downloadHttp_) downloadHttp_->Cancel(download_);
    download_ = 0;
    downloadHttp_ = nullptr;
}

void ModsBrowser::OnDeleteAllClicked() {
    ModInstaller::DeleteAllMods();
    OnInstalledClicked();
}

void ModsBrowser::ShowError(const std::string& text) {
    Debug::Log("show error: " + text);
    PanelPopups::ShowError(DarkPanel, ErrorPopup, ErrorMessage, text);
}

void ModsBrowser::CloseError() { PanelPopups::CloseError(DarkPanel, ErrorPopup); }

void ModsBrowser::Close() {
    gameObject()->SetActive(false);
    Show(LoadOrNewPanel, true);
    AdsManager::ShowInterstitial("mods_closed");
}
