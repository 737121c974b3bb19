/*
 * Builds the saves catalogue, the mods browser and the news feed in code and ties them to the
 * screens that open them. Build loads the catalogue addresses, then runs one builder per panel.
 * Each builder makes a screen, adds the component that controls it, fills that component's Ref
 * fields with the widgets it creates and ends with AddPopups, which gives the three panels the
 * same dimmer, progress and error popups. List rows, mod cards and posts are made once, as
 * switched-off templates. Build then links panels and screens in both directions, so that a panel
 * can be opened and can lead back.
 */
#include "app/catalogues/CataloguePanels.h"

#include <string>

#include "app/catalogues/CatalogMenu.h"
#include "app/catalogues/CatalogRow.h"
#include "app/catalogues/CatalogueSettings.h"
#include "app/catalogues/ModCard.h"
#include "app/catalogues/ModsBrowser.h"
#include "app/catalogues/NewsFeedItemView.h"
#include "app/catalogues/VKFeed.h"
#include "app/catalogues/VKFeedScrollView.h"
#include "app/catalogues/VKPostItem.h"
#include "app/catalogues/WebImage.h"
#include "app/menus/LoadOrNewMenu.h"
#include "app/menus/SlotsMenu.h"
#include "app/menus/MenuWidgets.h"
#include "app/services/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/VerticalLayoutGroup.h"

using UiLayout::Box;
using UiLayout::Label;
using namespace MenuWidgets;

namespace {

const Color kRow(0.16f, 0.2f, 0.26f, 1);

// Plain pointers to the popup widgets of one panel, held only until AddPopups has turned them into
// the Ref fields of the panel's component.
struct Popups {
    GameObject* dark = nullptr;
    GameObject* download = nullptr;
    Text* downloadCaption = nullptr;
    Text* downloadName = nullptr;
    Slider* slider = nullptr;
    GameObject* error = nullptr;
    Text* errorMessage = nullptr;
};

// The dimmer, the progress popup with its cancel control and the error popup of a panel; `prefix`
// keeps the names unique in the scene.
template <class Handler>
Popups MakePopups(Transform* t, const std::string& prefix, Handler* handler) {
    // The two buttons call CancelDownload() and CloseError() on the handler, so a panel class must
    // offer both to be used here. The dimmer is created ahead of the popups because they belong in
    // front of it.
    Popups p;
    p.dark = DarkBack(t, prefix + "DarkPanel");

    p.download = Box(t, prefix + "DownloadPopup", {0.5f, 0.5f}, {0, 0}, {520, 240}, kPanel);
    Transform* d = p.download->transform();
    p.downloadCaption = Centered(Label(d, prefix + "DownloadCaption", Translate("Catalog.Downloading"), {0.5f, 1}, {0, -20}, {480, 30}, 20));
    p.downloadName = Centered(Label(d, prefix + "DownloadName", "", {0.5f, 1}, {0, -60}, {480, 30}, 18));
    // The bar's range ends at 100, so its value is a percentage; ModsBrowser::DownloadMod computes
    // one from the bytes received.
    p.slider = Bar(d, prefix + "DownloadSlider", {0, -10}, {440, 18}, 100);
    MakeButton(d, prefix + "DownloadCancel", Translate("Catalog.Cancel"), {0.5f, 0}, {0, 20}, handler,
               [](Handler& h) { h.CancelDownload(); }, {160, 40}, kDanger);
    p.download->SetActive(false);

    p.error = Box(t, prefix + "ErrorPopup", {0.5f, 0.5f}, {0, 0}, {520, 220}, kPanel);
    p.errorMessage = Centered(Label(p.error->transform(), prefix + "ErrorMessage", "", {0.5f, 1}, {0, -20}, {480, 110}, 18));
    MakeButton(p.error->transform(), prefix + "ErrorOk", Translate("ErrorPopup.Ok"), {0.5f, 0}, {0, 20}, handler,
               [](Handler& h) { h.CloseError(); }, {150, 40});
    p.error->SetActive(false);
    return p;
}

// Hands the popups to the panel's fields of the same names.
template <class Handler>
void AddPopups(Transform* t, const std::string& prefix, Handler* handler) {
    // The builders call this last, after the list, the template and the other buttons, so that the
    // popups follow all of these among the panel's children.
    const Popups p = MakePopups(t, prefix, handler);
    handler->DarkPanel = R(p.dark);
    handler->DownloadPopup = R(p.download);
    // The caption field is optional. For a handler without DownloadPopupCaption the requires check
    // is false and the assignment is not compiled at all, so its popup keeps the text set in
    // MakePopups. ModsBrowser has the field and changes the caption from downloading to
    // extracting.
    if constexpr (requires { handler->DownloadPopupCaption; }) handler->DownloadPopupCaption = R(p.downloadCaption);
    handler->DownloadPopupName = R(p.downloadName);
    handler->DownloadSlider = R(p.slider);
    handler->ErrorPopup = R(p.error);
    handler->ErrorMessage = R(p.errorMessage);
}

// Builds the saves catalogue: a list with its empty row, one hidden row template, the back button
// and the popups. Two fields are left for Build: it sets LoadingPanel itself, while LoadOrNewPanel
// is set by whichever button opens the panel, since the way back depends on it.
CatalogMenu* BuildCatalogMenu(Transform* canvas) {
    GameObject* panel = Screen(canvas, "CatalogCanvas", Translate("Catalog.Title"));
    auto* menu = panel->AddComponent<CatalogMenu>();
    Transform* t = panel->transform();
    ScrollRect* scroll = List(t, "CatalogList", {0, -100}, {900, 500});
    menu->ScrollRect = R(scroll);
    menu->Content = R(scroll->content->transform());
    menu->EmptyRow = R(EmptyRow(scroll->content->transform(), "CatalogEmpty", 880));

    GameObject* rowObject = Box(t, "CatalogRowTemplate", {0.5f, 1}, {0, 0}, {880, 90}, kRow);
    // Switched off before its component and children are added: this object is only the pattern
    // for rows and must not appear on the panel itself.
    rowObject->SetActive(false);
    auto* row = rowObject->AddComponent<CatalogRow>();
    Transform* r = rowObject->transform();
    GameObject* icon = Box(r, "CatalogRowIcon", {0, 0.5f}, {8, 0}, {80, 80}, Color(1, 1, 1, 1));
    row->Icon = R(icon->GetComponent<Image>());
    auto* loader = icon->AddComponent<WebImage>();
    loader->Target = row->Icon;
    // The loader stays off in the template because it has no address yet. It draws into the same
    // Image that the row holds as Icon.
    loader->SetEnabled(false);
    row->IconLoader = R(loader);
    row->NameText = R(Label(r, "CatalogRowName", "", {0, 1}, {100, -6}, {420, 28}, 20));
    row->DescriptionText = R(Label(r, "CatalogRowDescription", "", {0, 0.5f}, {100, -4}, {520, 24}, 14));
    row->AuthorText = R(Label(r, "CatalogRowAuthor", "", {0, 0}, {100, 6}, {300, 20}, 13));
    row->SizeText = R(Label(r, "CatalogRowSize", "", {0, 0}, {420, 6}, {160, 20}, 13));
    // The UiLayout version of MakeButton takes the label's name and no click handler, unlike the
    // MenuWidgets one used for the back button, so the click has to be attached to the row's
    // button separately.
    row->DownloadButton = R(UiLayout::MakeButton(r, "CatalogRowDownload", "Label", Translate("Catalog.Download"), {1, 0.5f},
                                                 {-90, 0}, {150, 44}, kGo));
    menu->RowTemplate = R(rowObject);

    MakeButton(t, "CatalogBackButton", Translate("Menu.Back"), {0, 0}, {110, 40}, menu,
               [](CatalogMenu& m) { m.OnBackClicked(); }, {180, 44});
    AddPopups(t, "Catalog", menu);
    return menu;
}

// Builds the mods browser: two tabs, the sort and delete controls, the list, the page controls and
// the card template. ModsBrowser fills the sort labels, page text and cards at run time, so
// several texts start out empty here. The panel it returns to is set later, in Build.
ModsBrowser* BuildModsBrowser(Transform* canvas) {
    GameObject* panel = Screen(canvas, "ModsCanvas", Translate("Mods.Title"));
    auto* browser = panel->AddComponent<ModsBrowser>();
    Transform* t = panel->transform();
    browser->BrowseButton = R(MakeButton(t, "ModsBrowseTab", Translate("Mods.Browse"), {0.5f, 1}, {-135, -90}, browser,
                                         [](ModsBrowser& b) { b.OnBrowseClicked(); }));
    browser->InstalledButton = R(MakeButton(t, "ModsInstalledTab", Translate("Mods.Installed"), {0.5f, 1}, {135, -90},
                                            browser, [](ModsBrowser& b) { b.OnInstalledClicked(); }));
    Button* sort = MakeButton(t, "ModsSortButton", "", {1, 1}, {-110, -150}, browser,
                              [](ModsBrowser& b) { b.OnSortModeChangeClick(); }, {200, 40});
    browser->SortModeButton = R(sort);
    // The caption is the button's child named "Label". The lookup goes by that name and its result
    // is used unchecked, so renaming the child would break this line and the one for the direction
    // button.
    browser->SortModeText = R(sort->transform()->Find("Label")->gameObject()->GetComponent<Text>());
    Button* direction = MakeButton(t, "ModsDirectionButton", "", {1, 1}, {-110, -196}, browser,
                                   [](ModsBrowser& b) { b.OnAscendingClick(); }, {200, 40});
    browser->AscendningModeButton = R(direction);
    browser->AscendingText = R(direction->transform()->Find("Label")->gameObject()->GetComponent<Text>());
    // Shares its place with the sort button, at -110, -150. ModsBrowser::ShowSortControls shows
    // the sort button on the browse tab and this one on the installed tab, so they do not overlap.
    browser->DeleteAllButton = R(MakeButton(t, "ModsDeleteAllButton", Translate("Mods.DeleteAll"), {1, 1}, {-110, -150},
                                            browser, [](ModsBrowser& b) { b.OnDeleteAllClicked(); }, {200, 40}, kDanger));

    ScrollRect* scroll = List(t, "ModsList", {-60, -150}, {780, 470});
    browser->ScrollRect = R(scroll);
    browser->Content = R(scroll->content->transform());
    // The row sits inside the list's content, next to the cards. ModsBrowser::ClearContent
    // recognises it through the Empty field and spares it when it destroys the cards, so that
    // field must be set.
    GameObject* empty = EmptyRow(scroll->content->transform(), "ModsEmpty", 760);
    empty->GetComponent<Text>()->SetText(Translate("Mods.Empty"));
    browser->Empty = R(empty);

    MakeButton(t, "ModsPrevButton", "<", {0.5f, 0}, {-130, 40}, browser, [](ModsBrowser& b) { b.PrevClick(); }, {60, 40});
    browser->PageText = R(Centered(Label(t, "ModsPageText", "1 / 1", {0.5f, 0}, {0, 40}, {160, 40}, 20)));
    MakeButton(t, "ModsNextButton", ">", {0.5f, 0}, {130, 40}, browser, [](ModsBrowser& b) { b.NextClick(); }, {60, 40});
    MakeButton(t, "ModsBackButton", Translate("Menu.Back"), {0, 0}, {110, 40}, browser, [](ModsBrowser& b) { b.Close(); },
               {180, 44});

    GameObject* cardObject = Box(t, "ModCardTemplate", {0.5f, 1}, {0, 0}, {760, 130}, kRow);
    // Switched off before ModCard is added, because ModCard::Awake attaches the click handlers to
    // button fields that are only filled further down. ModsBrowser::MakeCard copies the object and
    // switches the copy on.
    cardObject->SetActive(false);
    auto* card = cardObject->AddComponent<ModCard>();
    Transform* c = cardObject->transform();
    GameObject* picture = Box(c, "ModCardImage", {0, 0.5f}, {12, 0}, {100, 100}, Color(1, 1, 1, 1));
    card->Image = R(picture->GetComponent<Image>());
    auto* web = picture->AddComponent<WebImage>();
    web->Target = card->Image;
    web->SetEnabled(false);
    card->WebImage = R(web);
    card->Title = R(Label(c, "ModCardTitle", "", {0, 1}, {125, -6}, {330, 26}, 20));
    card->Version = R(Label(c, "ModCardVersion", "", {0, 1}, {460, -8}, {120, 22}, 14));
    card->Author = R(Label(c, "ModCardAuthor", "", {0, 1}, {125, -34}, {330, 20}, 14));
    card->Description = R(Label(c, "ModCardDescription", "", {0, 1}, {125, -58}, {460, 40}, 13));
    card->Downloads = R(Label(c, "ModCardDownloads", "", {0, 0}, {125, 6}, {200, 20}, 13));
    card->ReleaseDate = R(Label(c, "ModCardReleaseDate", "", {0, 0}, {330, 6}, {250, 20}, 13));
    // Makes one vote button with its count 44 units to the right, and stores the results through
    // the references to the card's fields. The icon is the button's own Image, so
    // ModCard::UpdateLikeIcons tints the whole button; it starts white, hence the dark label. The
    // sign comes from the object's name: "ModCardDislike" contains "Dis" and gets "-",
    // "ModCardLike" gets "+". For x = -160 the count lands at -116, clear of the second button at
    // -70.
    const auto vote = [&](const char* name, const char* count, float x, Ref<Button>& button, Ref<Image>& icon, Ref<Text>& text) {
        Button* b = UiLayout::MakeButton(c, name, "Label", "", {1, 1}, {x, -24}, {40, 36}, Color(1, 1, 1, 1));
        b->transform()->Find("Label")->gameObject()->GetComponent<Text>()->SetText(std::string(name).find("Dis") != std::string::npos ? "-" : "+");
        b->transform()->Find("Label")->gameObject()->GetComponent<Text>()->SetColor(Color(0.1f, 0.1f, 0.1f, 1));
        button = R(b);
        icon = R(b->gameObject()->GetComponent<Image>());
        text = R(Label(c, count, "", {1, 1}, {x + 44, -24}, {44, 30}, 14));
    };
    vote("ModCardLike", "ModCardLikes", -160, card->LikeButton, card->LikeIcon, card->Likes);
    vote("ModCardDislike", "ModCardDislikes", -70, card->DislikeButton, card->DislikeIcon, card->Dislikes);
    // Install and uninstall occupy the same spot, which works because ModCard::ShowInstalled shows
    // at most one of them.
    card->InstallButton = R(UiLayout::MakeButton(c, "ModCardInstall", "Label", Translate("Mods.Install"), {1, 0}, {-80, 12},
                                                 {140, 40}, kGo));
    card->UninstallButton = R(UiLayout::MakeButton(c, "ModCardUninstall", "Label", Translate("Mods.Uninstall"), {1, 0},
                                                   {-80, 12}, {140, 40}, kDanger));
    card->UpdateButton = R(UiLayout::MakeButton(c, "ModCardUpdate", "Label", Translate("Mods.Update"), {1, 0}, {-230, 12},
                                                {140, 40}, kControl));
    card->UpdateButton->gameObject()->SetActive(false);
    browser->CardTemplate = R(cardObject);

    AddPopups(t, "Mods", browser);
    return browser;
}

// Builds the news feed: a recycling list, one hidden post template, a status line, the back button
// and the popups. LoadingPanel and BackPanel are set by Build afterwards.
VKFeed* BuildNewsFeed(Transform* canvas) {
    GameObject* panel = Screen(canvas, "NewsCanvas", Translate("News.Title"));
    auto* feed = panel->AddComponent<VKFeed>();
    Transform* t = panel->transform();
    ScrollRect* scroll = UiLayout::ScrollArea(t, "NewsList", {0.5f, 1}, {0, -100}, {760, 500}, kPanel);
    auto* recycling = scroll->gameObject()->AddComponent<RecyclingListView>();
    // Must equal the height of the NewsPostTemplate box below, which is 300 as well; change the
    // two together.
    recycling->itemHeight = 300;
    recycling->spacing = 8;

    GameObject* row = Box(t, "NewsPostTemplate", {0.5f, 1}, {0, 0}, {740, 300}, kRow);
    row->SetActive(false);
    Transform* r = row->transform();
    // Two components share the row: the view holds the author's name and a link to the post
    // component, which holds the photo, the page controls and the open button.
    auto* view = row->AddComponent<NewsFeedItemView>();
    auto* post = row->AddComponent<VKPostItem>();
    view->Post = R(post);
    view->AuthorText = R(Label(r, "AuthorText", "", {0, 1}, {14, -6}, {500, 26}, 18));
    GameObject* photo = Box(r, "Photo", {0.5f, 0.5f}, {0, 0}, {400, 225}, Color(1, 1, 1, 1));
    auto* picture = photo->AddComponent<WebImage>();
    picture->Target = R(photo->GetComponent<Image>());
    picture->SetEnabled(false);
    post->ImageView = R(picture);
    post->PageText = R(Centered(Label(r, "PageText", "", {0.5f, 0}, {0, 8}, {120, 26}, 16)));
    post->PrevButton = R(UiLayout::MakeButton(r, "PhotoPrev", "Label", "<", {0.5f, 0.5f}, {-240, 0}, {50, 50}, kControl));
    post->NextButton = R(UiLayout::MakeButton(r, "PhotoNext", "Label", ">", {0.5f, 0.5f}, {240, 0}, {50, 50}, kControl));
    post->OpenButton = R(UiLayout::MakeButton(r, "PostOpen", "Label", Translate("News.Open"), {1, 0}, {-20, 10}, {140, 40}, kGo));
    recycling->itemTemplate = R(row);

    // The feed's scroll view is added to the same object as the recycling list and reaches it
    // through List, so the list and its template are set up first.
    auto* list = scroll->gameObject()->AddComponent<VKFeedScrollView>();
    list->List = R(recycling);
    list->statusText = R(Centered(Label(t, "NewsStatus", "", {0.5f, 0}, {0, 40}, {600, 26}, 16)));
    list->preFetchedItemsCount = 10;
    list->totalCapacity = 200;

    MakeButton(t, "NewsBackButton", Translate("Menu.Back"), {0, 0}, {110, 40}, feed, [](VKFeed& f) { f.OnBackClicked(); },
               {180, 44});
    AddPopups(t, "News", feed);
    return feed;
}

}  // namespace

// The canvas, play and slots are used without a null check and must exist. Addresses are loaded
// before any panel is built, so that a panel never starts out with unset ones.
void CataloguePanels::Build(Transform* canvas, LoadOrNewMenu* play, SlotsMenu* slots, GameObject* loading) {
    CatalogueSettings::LoadFromDataFolder();
    CatalogMenu* catalog = BuildCatalogMenu(canvas);
    ModsBrowser* mods = BuildModsBrowser(canvas);
    catalog->LoadingPanel = R(loading);
    mods->LoadOrNewPanel = R(play->gameObject());
    play->WorkshopPanel = R(catalog->gameObject());
    play->ModsPanel = R(mods->gameObject());
    slots->CatalogMenu = R(catalog->gameObject());

    Transform* p = play->transform();
    // Back from the saves catalogue leads to the screen it was opened from.
    Ref<CatalogMenu> menu(catalog);
    // The click handlers capture Refs and check get() on each click, as a handler may still be
    // there when the panel it points to is gone.
    Ref<GameObject> playPanel(play->gameObject()), slotsPanel(slots->gameObject());
    MakeButton(p, "WorkshopButton", Translate("LoadOrNew.Workshop"), {0.5f, 0.5f}, {0, -150}, play,
               [menu, playPanel](LoadOrNewMenu& s) {
                   // The way back is set before the call that opens the catalogue. The slots
                   // button below does the same with its own panel, so the last button used
                   // decides where Back leads.
                   if (CatalogMenu* m = menu.get()) m->LoadOrNewPanel = playPanel;
                   s.OnWorkShopClicked();
               });
    MakeButton(p, "ModsButton", Translate("LoadOrNew.Mods"), {0.5f, 0.5f}, {270, -150}, play,
               [](LoadOrNewMenu& s) { s.OnModsClicked(); });
    MakeButton(slots->transform(), "SlotsDownloadButton", Translate("Slots.Download"), {1, 0}, {-130, 40}, slots,
               [menu, slotsPanel](SlotsMenu& s) {
                   if (CatalogMenu* m = menu.get()) m->LoadOrNewPanel = slotsPanel;
                   s.OnDownload();
               },
               {220, 44}, kGo);

    // The news feed is built only if the canvas has a child named "MainMenuPanel"; without it
    // there would be no button to open the feed and no panel to return to.
    if (Transform* mainMenu = canvas->Find("MainMenuPanel")) {
        VKFeed* feed = BuildNewsFeed(canvas);
        feed->LoadingPanel = R(loading);
        feed->BackPanel = R(mainMenu->gameObject());
        Ref<GameObject> feedPanel(feed->gameObject()), menuPanel(mainMenu->gameObject());
        UiLayout::MakeButton(mainMenu, "NewsButton", "Label", Translate("MainMenu.News"), {1, 1}, {-110, -40}, {180, 44}, kControl)
            ->onClick.AddListener([feedPanel, menuPanel] {
                // The main menu is hidden as the feed appears. The same panel is the feed's
                // BackPanel, so leaving the feed can show it again.
                if (GameObject* m = menuPanel.get()) m->SetActive(false);
                if (GameObject* f = feedPanel.get()) f->SetActive(true);
            });
    }
}
