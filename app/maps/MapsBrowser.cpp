/*
 * Runs the paged map list and the single archive download that feeds it. A tab or page action
 * stops the running coroutines and starts one that clears the list, waits for the end of the frame
 * and adds cards from the server's answer or from the folders on disk. Install and open requests
 * arrive as events, which are heard while the panel is enabled. A transfer reports through
 * callbacks and is tracked by Downloader and DownloadingCard; when it succeeds, the archive is
 * unpacked and the card switches to its installed state. Disabling the panel cancels a running
 * transfer and then clears the downloads folder.
 */
#include "app/maps/MapsBrowser.h"

#include <ctime>
#include <filesystem>
#include <optional>

#include "app/catalogues/CatalogueCardText.h"
#include "app/maps/MapCard.h"
#include "app/maps/MapCardArgs.h"
#include "app/menus/MenuKeys.h"
#include "app/menus/MenuPanels.h"
#include "app/services/AdsManager.h"
#include "app/services/Localization.h"
#include "app/services/MapFolderUtils.h"
#include "core/EventBus.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "saves/catalog/CountFormatter.h"
#include "saves/catalog/MapArchive.h"
#include "saves/catalog/MapsCatalog.h"
#include "saves/catalog/MapsServerClient.h"
#include "saves/worlds/InstalledMaps.h"
#include "saves/worlds/MapEventArgs.h"
#include "saves/worlds/MapInfoJson.h"

namespace fs = std::filesystem;
using MenuPanels::Show;

namespace {

// A key without a translation is shown as it stands, so a gap in the table gives
// "Maps.ExtractFailed" on screen instead of a blank.
std::string Translate(std::string_view key) { return Localization::Translate(key).value_or(std::string(key)); }

void SetText(const Ref<Text>& text, std::string value) {
    if (Text* t = text.get()) {
        t->SetSupportRichText(false);  // names and descriptions come from the server
        t->SetText(std::move(value));
    }
}

std::string DataPath(const std::string& sub) { return Application::persistentDataPath() + "/" + sub; }

// Download, unpacking and cancelling each work out this path anew from the card's ID, so the ID
// must not change while a transfer runs. For id "42" the file is "downloads/42-", then the
// platform string, then ".zip".
std::string ArchivePath(const std::string& id) {
    return DataPath("downloads/" + id + "-" + InstalledMaps::GetPlatformString() + ".zip");
}

}  // namespace

// Each opening starts afresh: first catalogue page, by downloads, descending. The sort fields are
// set before OnBrowseClicked because the request it starts reads them.
void MapsBrowser::OnEnable() {
    Paging.CurrentPage = 0;
    SortByDownloads = true;
    SortAscending = false;
    UpdateSortTexts();
    OnBrowseClicked();
    reloadSub_ = EventBus::AddListener("ReloadMapBrowser", [this](const EventArgs&) { ReloadActiveTab(); }, this);
    downloadSub_ = EventBus::AddListener(
        "DownloadMap",
        [this](const EventArgs& e) {
            // Other argument types and an empty card reference are ignored. The advertisement
            // follows whether or not DownloadMap could start, since that method returns nothing.
            const auto* args = e.As<MapCardArgs>();
            if (MapCard* card = args ? args->Card.get() : nullptr) {
                DownloadMap(*card);
                AdsManager::ShowInterstitial("mapdownload");
            }
        },
        this);
    openSub_ = EventBus::AddListener(
        "OpenCustomMap",
        [this](const EventArgs& e) {
            if (const auto* map = e.As<MapEventArgs>()) OnOpenCustomMap(*map);
        },
        this);
}

// Listeners go first so that no further event starts a download during shutdown. Cancelling comes
// before clearing, so the folder is not emptied under a running transfer.
void MapsBrowser::OnDisable() {
    reloadSub_.Reset();
    downloadSub_.Reset();
    openSub_.Reset();
    if (Downloader != 0) CancelDownload();
    ClearDownloadsFolder();
}

// Back goes to the top layer: the error popup, then the download popup, then the panel. The early
// returns keep one press from closing a popup and the panel together.
void MapsBrowser::Update() {
    if (GameObject* popup = ErrorPopup.get(); popup && popup->activeInHierarchy()) {
        if (MenuKeys::BackPressedOn(popup)) CloseError();
        return;
    }
    if (GameObject* popup = DownloadPopup.get(); popup && popup->activeInHierarchy()) {
        if (MenuKeys::BackPressedOn(popup)) CancelDownload();
        return;
    }
    if (MenuKeys::BackPressedOn(gameObject())) Close();
}

void MapsBrowser::UpdateSortTexts() {
    SetText(SortModeText, Translate(SortByDownloads ? "Mods.Downloads" : "Mods.LastUpdate"));
    SetText(AscendingText, Translate(SortAscending ? "Mods.Ascending" : "Mods.Descending"));
}

void MapsBrowser::UpdatePageText() { SetText(PageText, Paging.Text(PageCount())); }

void MapsBrowser::ClearContent() {
    Transform* content = Content.get();
    if (!content) return;
    // Runs backwards because DestroyImmediate removes the child at once and would shift the
    // indices still to come. The "Empty" notice is kept and switched on, so it shows until a page
    // arrives and decides whether it stays.
    for (int i = content->childCount() - 1; i >= 0; --i) {
        GameObject* child = content->GetChild(i)->gameObject();
        if (child->name() == "Empty") child->SetActive(true);
        else DestroyImmediate(child);
    }
}

void MapsBrowser::OnBrowseClicked() {
    Paging.CurrentPage = 0;
    BrowseTabActive = true;
    if (Image* b = BrowseButton.get()) b->SetColor(SelectedTabColor);
    if (Image* b = InstalledButton.get()) b->SetColor(InactiveTabColor);
    // Loads under way are stopped first: ShowOnlinePage and ShowInstalledPage add cards without
    // clearing, so two loads together would mix their cards in one list.
    StopAllCoroutines();
    StartCoroutine(RequestOnlinePage());
    Show(SortModeButton, true);
    Show(AscendningModeButton, true);
    Show(DeleteAllButton, false);
}

void MapsBrowser::OnInstalledClicked() {
    Paging.CurrentPage = 0;
    // Set before the page is built, because PageCount reads it to choose which tab's count the
    // page text shows.
    BrowseTabActive = false;
    if (Image* b = BrowseButton.get()) b->SetColor(InactiveTabColor);
    if (Image* b = InstalledButton.get()) b->SetColor(SelectedTabColor);
    StopAllCoroutines();
    StartCoroutine(InstalledPage());
    Show(SortModeButton, false);
    Show(AscendningModeButton, false);
    Show(DeleteAllButton, true);
}

void MapsBrowser::ReloadActiveTab() {
    StopAllCoroutines();
    StartCoroutine(BrowseTabActive ? RequestOnlinePage() : InstalledPage());
}

void MapsBrowser::NextClick() {
    // The limit is the count from the tab's last shown page, or the initial 10 before there was
    // one; showing the new page refreshes it.
    Paging.Next(PageCount());
    ReloadActiveTab();
}

void MapsBrowser::PrevClick() {
    Paging.Prev(PageCount());
    ReloadActiveTab();
}

void MapsBrowser::OnSortModeChangeClick() {
    SortByDownloads = !SortByDownloads;
    // A position in the old order means nothing in the new one, so paging starts over.
    Paging.CurrentPage = 0;
    UpdateSortTexts();
    if (BrowseTabActive) ReloadActiveTab();
}

void MapsBrowser::OnAscendingClick() {
    SortAscending = !SortAscending;
    Paging.CurrentPage = 0;
    UpdateSortTexts();
    if (BrowseTabActive) ReloadActiveTab();
}

// The list is cleared before the request goes out. If that fails, the empty notice stays under the
// error popup and the page count keeps its former value.
Routine MapsBrowser::RequestOnlinePage() {
    ClearContent();
    co_await WaitForEndOfFrame{};
    // Named, not temporaries of the co_await expression: this compiler mishandles those.
    MapsServerClient::AnswerAction onAnswer = [this](const MapsCatalog& answer) { ShowOnlinePage(answer); };
    MapsServerClient::ErrorAction onError = [this](const std::string& error) { ShowError(error); };
    // The opening sort, downloads descending, sends 0 and 0; last update ascending sends 1 and 1.
    // Page and sort are read after the wait, so they are the values current at sending.
    Routine request = MapsServerClient::RequestList(Paging.PageSize, Paging.Offset(), SortByDownloads ? 0 : 1,
                                                    SortAscending ? 1 : 0, InstalledMaps::GetPlatformString(),
                                                    std::move(onAnswer), std::move(onError));
    co_await std::move(request);
}

// Returns null when the list, the template or the copy's MapCard is missing. The template is
// inactive, so the copy has to be switched on. Callers then fill in the fields and finish with
// ShowInstalled and Init.
MapCard* MapsBrowser::AddCard() {
    Transform* content = Content.get();
    GameObject* tmpl = CardTemplate.get();
    if (!content || !tmpl) return nullptr;
    GameObject* copy = Instantiate(tmpl, content);
    if (!copy) return nullptr;
    copy->SetName("MapCard");
    copy->SetActive(true);
    return copy->GetComponent<MapCard>();
}

void MapsBrowser::ShowOnlinePage(const MapsCatalog& answer) {
    OnlinePageCount = Paging.PageCount(answer.count);
    UpdatePageText();
    Show(Empty, answer.maps.empty());
    for (const MapEntry& entry : answer.maps) {
        MapCard* card = AddCard();
        // A missing list or template would fail for the remaining entries too, so the loop ends.
        if (!card) break;
        CatalogueCardText::Fill(*card, {entry.name, entry.description, entry.author, entry.version, entry.downloads,
                                        static_cast<std::time_t>(entry.lastupdate)});
        // ID and ImageUrl go in before the calls that depend on them: ShowInstalled checks the id,
        // and Init picks the picture's source.
        card->ID = entry.id;
        card->ImageUrl = entry.preview;
        card->ShowInstalled(MapFolderUtils::IsMapInstalled(entry.id, "maps"));
        card->Init();
    }
    StartCoroutine(ScrollToTop());
}

Routine MapsBrowser::InstalledPage() {
    ClearContent();
    co_await WaitForEndOfFrame{};
    ShowInstalledPage();
}

void MapsBrowser::ShowInstalledPage() {
    const std::vector<std::string> folders = InstalledMaps::FindInstalledMaps();
    Show(Empty, folders.empty());
    InstalledPageCount = Paging.PageCount(static_cast<std::int64_t>(folders.size()));
    // Maps may have been removed since the last visit: if the count drops from 2 to 1 while index
    // 1 is shown, the index falls back to 0. This has to precede the page text and the offset,
    // which both use it.
    if (Paging.CurrentPage >= InstalledPageCount) Paging.CurrentPage = InstalledPageCount - 1;
    UpdatePageText();
    const std::size_t first = static_cast<std::size_t>(Paging.Offset());
    // With 13 folders, an offset of 10 and ten a page, indices 10 to 12 are tried. A folder that
    // yields no card still takes its place, so a page can show fewer cards than its size.
    for (std::size_t i = first; i < folders.size() && i < first + static_cast<std::size_t>(Paging.PageSize); ++i)
        AddInstalledMapCard(folders[i]);
    StartCoroutine(ScrollToTop());
}

// A folder without info.json is passed over silently, while one whose file cannot be read or
// parsed is logged. Reading and parsing share the error string, so the warning carries whichever
// failed.
void MapsBrowser::AddInstalledMapCard(const std::string& folder) {
    const std::string infoPath = folder + "/info.json";
    if (!Files::IsFile(infoPath)) return;
    std::string error;
    std::optional<MapInfoJson> info;
    if (auto text = Files::ReadAllText(infoPath, &error)) info = MapInfoJson::Parse(*text, &error);
    if (!info) {
        Debug::LogWarning("map " + folder + " not listed: " + error);
        return;
    }
    MapCard* card = AddCard();
    if (!card) return;
    SetText(card->Title, info->name);
    SetText(card->Description, CatalogueCardText::BreakLines(info->description));
    // The id is the folder's name, not something from info.json, because ExtractDownloadedMap
    // unpacks to "maps/" plus the id.
    card->ID = fs::path(folder).filename().string();
    card->ImagePath = folder + "/preview.png";
    SetText(card->Author, "by " + info->author);
    SetText(card->Version, "ver. " + info->version);
    SetText(card->Downloads, "");
    SetText(card->ReleaseDate, "");
    card->ShowInstalled(true);
    card->Init();
}

// Waits two frame ends so the new cards can be laid out before the position is set; y = 1 is the
// top.
Routine MapsBrowser::ScrollToTop() {
    co_await WaitForEndOfFrame{};
    co_await WaitForEndOfFrame{};
    if (::ScrollRect* s = ScrollRect.get()) s->SetNormalizedPosition({0, 1});
}

void MapsBrowser::ShowError(const std::string& text) {
    Debug::Log("show error: " + text);
    Show(DarkPanel, true);
    SetText(ErrorMessage, text);
    Show(ErrorPopup, true);
}

void MapsBrowser::CloseError() {
    Show(ErrorPopup, false);
    Show(DarkPanel, false);
}

void MapsBrowser::HideDownloadPopup() {
    Show(DownloadPopup, false);
    Show(DarkPanel, false);
}

void MapsBrowser::DownloadMap(MapCard& card) {
    Debug::Log("download file");
    const std::string url = MapsServerClient::GetMapZipUrl(card.ID, InstalledMaps::GetPlatformString());
    // Checked before anything changes, so a refused request leaves an earlier transfer running.
    if (url.empty() || MapsServerClient::Http == nullptr) {
        ShowError(url.empty() ? Translate("Maps.NoArchiveServer") : "no web client");
        return;
    }
    if (Downloader != 0) CancelDownload();  // one transfer at a time: an older one must not report into this
    // Set after the cancel, which deletes the archive of the card held here and then empties the
    // reference.
    DownloadingCard = Ref<MapCard>(&card);
    Show(DownloadPopup, true);
    Show(DarkPanel, true);
    if (Slider* s = DownloadSlider.get()) s->SetValue(0);
    SetText(DownloadPopupName, card.Title.get() ? card.Title->text() : card.ID);
    SetText(DownloadPopupCaption, Translate("Mods.Downloading"));
    Files::CreateDirectories(DataPath("downloads"));
    StartCoroutine(MapsServerClient::ReportDownload(card.ID));
    // The callbacks may run after the browser is gone, so they hold a Ref and test it instead of
    // capturing this.
    Ref<MapsBrowser> self(this);
    Downloader = MapsServerClient::Http->DownloadFile(
        url, ArchivePath(card.ID),
        [self](std::uint64_t received, std::uint64_t total) {
            MapsBrowser* b = self.get();
            // A total of 0 means no fraction can be computed, so the bar stays put. Receiving 3 of
            // 12 megabytes sets it to 25.
            if (b && total > 0)
                if (Slider* s = b->DownloadSlider.get()) s->SetValue(100.0f * float(received) / float(total));
        },
        [self](const HttpResponse& response) {
            MapsBrowser* b = self.get();
            if (!b) return;
            // Cleared at once, so that a later cancel or download does not take the finished
            // transfer for a running one.
            b->Downloader = 0;
            MapCard* card = b->DownloadingCard.get();
            if (!response.ok()) {
                // Hidden before the error is shown, because hiding also switches off the dark
                // panel that ShowError needs on. ExtractDownloadedMap keeps the same order.
                b->HideDownloadPopup();
                b->ShowError(response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error);
                return;
            }
            // Without the card there is no id to unpack under, so the archive stays in "downloads"
            // until the folder is cleared.
            if (!card) {
                b->HideDownloadPopup();
                return;
            }
            if (Button* install = card->InstallButton.get()) install->gameObject()->SetActive(false);
            SetText(b->DownloadPopupCaption, Translate("Mods.Extracting"));
            if (Slider* s = b->DownloadSlider.get()) s->SetValue(0);
            b->ExtractDownloadedMap(*card);
        });
}

void MapsBrowser::ExtractDownloadedMap(MapCard& card) {
    std::string error;
    const bool done = MapArchive::Install(ArchivePath(card.ID), DataPath("maps/" + card.ID), &error);
    HideDownloadPopup();
    // After a failure this offers Install again, which the download callback had hidden.
    card.ShowInstalled(done);
    if (!done) ShowError(Translate("Maps.ExtractFailed") + "\n" + error);
}

// Can be called with nothing running: it then just hides the popup. Otherwise the transfer is
// stopped before its partial archive is deleted, and the card reference is emptied last because
// its ID names that archive.
void MapsBrowser::CancelDownload() {
    HideDownloadPopup();
    if (Downloader == 0) return;
    if (IHttp* http = MapsServerClient::Http) http->Cancel(Downloader);
    Downloader = 0;
    if (MapCard* card = DownloadingCard.get()) Files::Delete(ArchivePath(card->ID));
    DownloadingCard = {};
}

void MapsBrowser::OnDeleteAllClicked() {
    Debug::Log("deleting maps...");
    const auto entries = Files::List(DataPath("maps"));
    if (entries)
        for (const auto& entry : *entries)
            if (entry.isDirectory) MapFolderUtils::DeleteMap(entry.name);
    // Rebuilds the list from disk at the first page, so a folder that could not be deleted shows
    // up again.
    OnInstalledClicked();
}

void MapsBrowser::OnOpenCustomMap(const MapEventArgs& map) {
    // The id comes with the event, so it must name an installed map before the menus take it over.
    if (!MapFolderUtils::IsMapInstalled(map.ID, "maps")) {
        Debug::LogError("custom map refused: " + map.ID);
        return;
    }
    Debug::Log("open custom map " + map.ID);
    MenuPanels::ChooseCustomMap(map.ID, map.Name);
    gameObject()->SetActive(false);
    Show(CreateCanvas, true);
}

void MapsBrowser::Close() {
    gameObject()->SetActive(false);
    Show(LoadOrNewPanel, true);
    AdsManager::ShowInterstitial("maps_closed");
}

void MapsBrowser::ClearDownloadsFolder() {
    Debug::Log("clearing...");
    const auto entries = Files::List(DataPath("downloads"));
    if (!entries) return;
    for (const auto& entry : *entries) {
        if (entry.isDirectory) {
            // A directory without the staging prefix is left alone, whereas a plain file is
            // deleted whatever its name.
            if (entry.name.starts_with(MapArchive::kStagingPrefix)) Files::DeleteRecursive(entry.path);
            continue;
        }
        Debug::Log(entry.path.string());
        Files::Delete(entry.path);
    }
}

