#pragma once

#include <cstdint>
#include <string>

#include "app/maps/ListPaging.h"
#include "core/Subscription.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/web/IHttp.h"

class Button;
class GameObject;
class Image;
class MapCard;
class ScrollRect;
class Slider;
class Text;
class Transform;
struct MapEventArgs;
struct MapsCatalog;

// The custom maps panel of the new-level flow: the catalogue tab (ten maps a page, by downloads or
// last update, either way) and the installed tab (the folders of "maps", newest first). A card
// installs, uninstalls or opens its map; opening starts the create screen on that map.
class MapsBrowser final : public Behaviour {
public:
    Ref<Transform> Content;
    Ref<Image> BrowseButton, InstalledButton;
    Color SelectedTabColor{0.2f, 0.45f, 0.75f, 1}, InactiveTabColor{0.25f, 0.28f, 0.32f, 1};
    Ref<GameObject> Empty, CardTemplate;
    Ref<::ScrollRect> ScrollRect;
    Ref<GameObject> DownloadPopup;
    Ref<Text> DownloadPopupCaption, DownloadPopupName;
    Ref<Slider> DownloadSlider;
    Ref<GameObject> DarkPanel, ErrorPopup;
    Ref<Text> ErrorMessage, PageText, SortModeText, AscendingText;
    Ref<GameObject> SortModeButton, AscendningModeButton, DeleteAllButton;
    Ref<GameObject> LoadOrNewPanel, CreateCanvas;

    ListPaging Paging;
    int OnlinePageCount = 10;
    int InstalledPageCount = 10;
    bool BrowseTabActive = true;
    bool SortByDownloads = true;
    bool SortAscending = false;
    HttpRequestId Downloader = 0;  // 0: no download runs
    Ref<MapCard> DownloadingCard;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnBrowseClicked();
    void OnInstalledClicked();
    void NextClick();
    void PrevClick();
    void OnSortModeChangeClick();
    void OnAscendingClick();
    void OnDeleteAllClicked();
    void CancelDownload();
    void Close();
    void CloseError();

    void ShowOnlinePage(const MapsCatalog& answer);
    void ShowInstalledPage();
    void ShowError(const std::string& text);
    void DownloadMap(MapCard& card);
    // Unpacks the card's downloaded archive into "maps/<id>/", replacing what is there.
    void ExtractDownloadedMap(MapCard& card);
    void OnOpenCustomMap(const MapEventArgs& map);

    int PageCount() const { return BrowseTabActive ? OnlinePageCount : InstalledPageCount; }
    // Deletes the files directly in "downloads/" and staging folders left there by an interrupted unpack.
    static void ClearDownloadsFolder();

private:
    void UpdateSortTexts();
    void UpdatePageText();
    void ClearContent();
    void ReloadActiveTab();
    MapCard* AddCard();
    void AddInstalledMapCard(const std::string& folder);
    void HideDownloadPopup();
    Routine RequestOnlinePage();
    Routine InstalledPage();
    Routine ScrollToTop();

    Subscription reloadSub_, downloadSub_, openSub_;
};
