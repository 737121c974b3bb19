#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "core/Subscription.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/web/IHttp.h"

class Button;
class GameObject;
class ModCard;
class ScrollRect;
class Slider;
class Text;
class Transform;
struct ModsCatalog;

// The mods browser: the catalogue tab (ten mods a page in a chosen order) and the installed tab
// (the mod folders, newest first). Installs downloaded archives through the checked unpack, removes
// mods, sends votes. Installed mods count from the next composition of the build scene.
class ModsBrowser final : public Behaviour {
public:
    Ref<Transform> Content;
    Ref<Button> BrowseButton, InstalledButton, SortModeButton, AscendningModeButton, DeleteAllButton;
    Ref<GameObject> Empty, CardTemplate, DownloadPopup, DarkPanel, ErrorPopup, LoadOrNewPanel;
    Ref<::ScrollRect> ScrollRect;
    Ref<Text> DownloadPopupCaption, DownloadPopupName, ErrorMessage, PageText, SortModeText, AscendingText;
    Ref<Slider> DownloadSlider;
    Color SelectedTabColor{0.2f, 0.45f, 0.75f, 1}, InactiveTabColor{0.25f, 0.28f, 0.32f, 1};

    int32_t CurrentPage = 0, PageSize = 10, OnlinePageCount = 10, InstalledPageCount = 10;
    bool BrowseTabActive = true;
    int32_t SortMode = 2;
    bool SortAscending = false;
    Ref<ModCard> DownloadingCard;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnBrowseClicked();
    void OnInstalledClicked();
    void OnSortModeChangeClick();
    void OnAscendingClick();
    void NextClick();
    void PrevClick();
    void OnDeleteAllClicked();
    void CancelDownload();
    void Close();
    void CloseError();

    void ShowOnlinePage(const ModsCatalog& catalog);
    void ShowInstalledPage();
    void ShowError(const std::string& text);
    void DownloadMod(ModCard& card);
    int32_t PageCount() const { return BrowseTabActive ? OnlinePageCount : InstalledPageCount; }
    bool Downloading() const { return download_ != 0; }

    // (count - 1) / pageSize + 1, at least one page.
    static int32_t PagesFor(int32_t count, int32_t pageSize);
    // A catalogue time (nanoseconds since 1970 UTC) in whole seconds, rounded down.
    static std::time_t ReleaseSeconds(int64_t lastupdate);

private:
    void StopPageLoads();
    void StartActiveTab();
    void ClearContent();
    void ColourTabs();
    void UpdateSortTexts();
    void UpdatePageText();
    void ShowSortControls(bool browse);
    void AddInstalledModCard(const std::string& folder);
    void OnDownloadCompleted(const HttpResponse& response);
    Routine LoadOnlinePageRoutine();
    Routine LoadInstalledPageRoutine();
    Routine ScrollToTop();

    Subscription reload_, downloadMod_, like_, dislike_;
    HttpRequestId listRequest_ = 0, download_ = 0;
    IHttp* downloadHttp_ = nullptr;
    std::uint64_t pageLoad_ = 0;  // answers of a stopped page load are dropped
};
