/*
 * Builds the whole menu scene in code: the canvas, the service objects and the screens with their
 * controls. Build calls a helper per screen; a helper creates the objects, adds the screen's
 * component and fills the references to its own parts. Build then connects the screens with each
 * other, because several point both ways and a link can be set only once both ends exist. Handlers
 * read those references at click time. Only after the wiring is the main menu object activated, so
 * that MainMenu::Awake runs with its references in place.
 */
#include "app/menus/MenuScene.h"

#include <string>

#include "app/catalogues/CataloguePanels.h"
#include "app/language/LanguageSelectCanvas.h"
#include "app/MoreWorlds.h"
#include "app/SeaMapScene.h"
#include "app/maps/MapsBrowser.h"
#include "app/maps/MapsViews.h"
#include "app/menus/CreateMenu.h"
#include "app/menus/CustomWorld.h"
#include "app/menus/LoadOrNewMenu.h"
#include "app/menus/OnlineMenuBack.h"
#include "app/services/RemoteSettings.h"
#include "online/replication/ui/OnlineCanvasBuilder.h"
#include "online/replication/ui/OnlineModsCanvas.h"
#include "online/session/OnlineSettings.h"
#include "app/menus/LoadingIndicator.h"
#include "app/menus/LoadingPanel.h"
#include "app/menus/MainMenu.h"
#include "app/menus/MenuWidgets.h"
#include "app/menus/SelectWorldMenu.h"
#include "app/menus/SlotUI.h"
#include "app/menus/SlotsMenu.h"
#include "app/menus/SplashPanel.h"
#include "app/services/ABManager.h"
#include "app/services/GameConstants.h"
#include "app/services/Localization.h"
#include "app/shell/ConsentCallback.h"
#include "app/shell/ConsentScript.h"
#include "app/shell/ShellServices.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/VerticalLayoutGroup.h"

using UiLayout::Box;
using UiLayout::Label;
using namespace MenuWidgets;

namespace {

const Color kField(0.9f, 0.9f, 0.9f, 1);

// One overlay serves the main menu, the world, create and slots screens and the catalogues. The
// 0.85 alpha lets a little of the menu through, and the panel stays hidden until a screen begins
// to load.
GameObject* BuildLoading(Transform* canvas) {
    GameObject* panel = GameObject::Create("LoadingPanel", canvas);
    panel->AddComponent<RectTransform>()->Stretch();
    panel->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.85f));
    Centered(Label(panel->transform(), "LoadingText", Translate("Menu.Loading"), {0.5f, 0.5f}, {0, -70}, {500, 40}, 26));
    Box(panel->transform(), "LoadingIndicator", {0.5f, 0.5f}, {0, 10}, {60, 60}, kControl)
        ->AddComponent<LoadingIndicator>();
    panel->AddComponent<LoadingPanel>();
    panel->SetActive(false);
    return panel;
}

// The controls go on a panel of their own, while the component sits on a separate object that
// Build keeps inactive for now; the buttons therefore call the menu passed in.
void BuildMainMenu(Transform* canvas, MainMenu* menu) {
    GameObject* panel = GameObject::Create("MainMenuPanel", canvas);
    panel->AddComponent<RectTransform>()->Stretch();
    panel->AddComponent<Image>()->SetColor(kBack);
    Transform* t = panel->transform();
    Centered(Label(t, "GameTitle", Translate("MainMenu.Title"), {0.5f, 1}, {0, -70}, {900, 70}, 44));
    float y = 130;
    // Each call moves 60 down: Play lies at 70, Language at 10, Sound at -50. It is called only
    // for a button that is made, so without a store page Share takes the -110 that Rate would have
    // had and no gap is left.
    const auto next = [&y] { return Vector2(0, y -= 60); };
    MakeButton(t, "PlayButton", Translate("MainMenu.Play"), {0.5f, 0.5f}, next(), menu, [](MainMenu& m) { m.OnPlayClicked(); });
    MakeButton(t, "LanguageButton", Translate("MainMenu.Language"), {0.5f, 0.5f}, next(), menu,
               [](MainMenu& m) { m.OnLanguageClicked(); });
    Button* sound = MakeButton(t, "SoundButton", "", {0.5f, 0.5f}, next(), menu, [](MainMenu& m) { m.OnSoundClicked(); });
    // The caption is made empty and filled by MainMenu::RefreshSoundButton; the lookup relies on
    // MakeButton naming its text child Label.
    menu->SoundButtonText = R(sound->transform()->Find("Label")->gameObject()->GetComponent<Text>());
    if (!GameConstants::StorePageUrl().empty())
        MakeButton(t, "RateButton", Translate("MainMenu.Rate"), {0.5f, 0.5f}, next(), menu, [](MainMenu& m) { m.OnRateClicked(); });
    MakeButton(t, "ShareButton", Translate("MainMenu.Share"), {0.5f, 0.5f}, next(), menu, [](MainMenu& m) { m.OnShareClicked(); });
    MakeButton(t, "ExitButton", Translate("MainMenu.Exit"), {0.5f, 0.5f}, next(), menu, [](MainMenu& m) { m.Exit(); },
               {260, 48}, kDanger);
    // Community pages along the bottom, only those with an address.
    struct Page {
        const char* name;
        const char* service;
        const std::string* url;
    };
    // Points at the static addresses, which are read while the panel is built: an address set
    // later shows only after the scene is built again.
    const Page pages[] = {{"VkButton", "vk", &MainMenu::VkUrl},
                          {"YoutubeButton", "youtube", &MainMenu::YoutubeUrl},
                          {"TelegramButton", "telegram", &MainMenu::TelegramUrl},
                          {"TwitterButton", "twitter", &MainMenu::TwitterUrl},
                          {"DiscordButton", "discord", &MainMenu::DiscordUrl}};
    float x = -320;
    for (const Page& p : pages) {
        // Skipped pages do not advance x, so the buttons close up from the left: with two
        // addresses they lie at -320 and -160, with all five from -320 to 320.
        if (p.url->empty()) continue;
        // Copied for the handler, which outlives this loop and its table and must not refer to
        // them.
        const std::string service = p.service, url = *p.url;
        MakeButton(t, p.name, service, {0.5f, 0}, {x, 30}, menu,
                   [service, url](MainMenu& m) { m.OnCommunityClicked(service, url); }, {150, 40});
        x += 160;
    }
    menu->TierText = R(Label(t, "TierText", "", {1, 0}, {-80, 20}, {140, 24}, 14));
}

// Of the links to other screens only the one to the main menu is set here. Panels behind the
// buttons are attached later, by AddOnlineEntry, AddCustomMaps and Build among others, and
// LoadOrNewMenu::Open skips showing one that is unset.
LoadOrNewMenu* BuildPlayScreen(Transform* canvas, MainMenu* menu) {
    GameObject* panel = Screen(canvas, "LoadOrNewCanvas", Translate("LoadOrNew.Title"));
    auto* screen = panel->AddComponent<LoadOrNewMenu>();
    screen->MainMenu = R(menu);
    Transform* t = panel->transform();
    MakeButton(t, "NewGameButton", Translate("LoadOrNew.NewGame"), {0.5f, 0.5f}, {0, 120}, screen,
               [](LoadOrNewMenu& s) { s.NewGame(); });
    MakeButton(t, "LoadGameButton", Translate("LoadOrNew.LoadGame"), {0.5f, 0.5f}, {0, 60}, screen,
               [](LoadOrNewMenu& s) { s.LoadGame(); });
    MakeButton(t, "TutorialButton", Translate("LoadOrNew.Tutorial"), {0.5f, 0.5f}, {0, 0}, screen,
               [](LoadOrNewMenu& s) { s.OnTutorialClicked(); });
    MakeButton(t, "PlayBackButton", Translate("Menu.Back"), {0, 0}, {110, 40}, screen,
               [](LoadOrNewMenu& s) { s.OnBackClicked(); }, {180, 44});
    return screen;
}

// The online entry of the play screen: its button (framed when the remote settings highlight it),
// the menu's remote settings, which decide what the online screens offer, and those screens.
void AddOnlineEntry(LoadOrNewMenu* play) {
    // An instance that already exists is kept, so building the menu again does not create a second
    // one.
    if (!RemoteSettings::Instance()) {
        // Set before the component is created, so the value is there from its start.
        RemoteSettings::OnlineAddressSet = !OnlineSettings::ServiceAddress.empty();
        GameObject::Create("RemoteSettings")->AddComponent<RemoteSettings>();
    }
    Transform* t = play->transform();
    // Made before the button and at the same place, so the button is drawn over it and only the
    // rim shows as a frame.
    GameObject* frame = UiLayout::Box(t, "OnlineHighlight", {0.5f, 0.5f}, {0, -60}, {276, 64}, Color(1.0f, 0.8f, 0.2f, 1));
    frame->SetActive(false);
    play->HighlightOnline = R(frame);
    MakeButton(t, "OnlineButton", Translate("LoadOrNew.Online"), {0.5f, 0.5f}, {0, -60}, play, [](LoadOrNewMenu& s) {
        // The optional hook runs before the online screens are shown, while the play screen is
        // still active.
        if (MenuScene::PrepareOnline) MenuScene::PrepareOnline();
        s.OnOnlineClicked();
    });
    GameObject* online = OnlineCanvasBuilder::BuildCanvas();
    online->SetActive(false);
    // Over the menus the screens get the menus' backdrop, and the main menu under the play screen
    // stays hidden while they show.
    GameObject* backdrop = UiLayout::Box(online->transform(), "OnlineBackdrop", {0.5f, 0.5f}, {0, 0}, {0, 0}, kBack);
    backdrop->GetComponent<RectTransform>()->Stretch();
    // Siblings are drawn in order, so as the first one it lies behind the online screens built
    // before it.
    backdrop->transform()->SetAsFirstSibling();
    auto* screens = online->GetComponent<OnlineModsCanvas>();
    // Found by name next to the play screen, so BuildMainMenu must have run on the same canvas; if
    // the panel is not found, nothing is added to the list.
    if (Transform* main = play->transform()->parent()->Find("MainMenuPanel")) screens->DisableOnEnable.emplace_back(main->gameObject());
    auto* back = online->AddComponent<OnlineMenuBack>();
    back->PlayScreen = R(play->gameObject());
    back->Screens = R(screens);
    play->OnlineCanvas = R(online);
}

// Builds the form first and the dark panel and error popup last, so that these cover the form when
// CreateMenu::ShowError shows them. The name and the toggle state are left to
// CreateMenu::OnEnable.
CreateMenu* BuildCreateScreen(Transform* canvas) {
    GameObject* panel = Screen(canvas, "CreateCanvas", Translate("CreateMenu.Title"));
    auto* create = panel->AddComponent<CreateMenu>();
    Transform* t = panel->transform();
    Centered(Label(t, "GameNameLabel", Translate("CreateMenu.Name"), {0.5f, 0.5f}, {0, 110}, {400, 30}, 20));
    create->GameNameInput = R(Box(t, "GameNameInput", {0.5f, 0.5f}, {0, 65}, {400, 44}, kField)->AddComponent<InputField>());
    GameObject* empty = Box(t, "EmptyToggle", {0.5f, 0.5f}, {-160, 5}, {30, 30}, kField);
    auto* toggle = empty->AddComponent<Toggle>();
    toggle->graphic = Ref<Graphic>(Box(empty->transform(), "EmptyToggleCheck", {0.5f, 0.5f}, {0, 0}, {20, 20}, kControl)
                                       ->GetComponent<Image>());
    Label(empty->transform(), "EmptyToggleCaption", Translate("CreateMenu.Empty"), {0, 0.5f}, {42, 0}, {300, 28}, 18);
    // The handler holds a reference that it checks on each change, not the raw pointer, so a
    // change after the screen is gone does nothing.
    Ref<CreateMenu> ref(create);
    toggle->onValueChanged.AddListener([ref](bool on) {
        if (CreateMenu* c = ref.get()) c->OnEmptyToggleChanged(on);
    });
    create->EmptyToggle = R(toggle);
    MakeButton(t, "CreateButton", Translate("CreateMenu.Create"), {0.5f, 0.5f}, {0, -60}, create,
               [](CreateMenu& c) { c.OnCreateClicked(); });
    MakeButton(t, "CreateBackButton", Translate("Menu.Back"), {0, 0}, {110, 40}, create,
               [](CreateMenu& c) { c.OnBack(); }, {180, 44});
    GameObject* dark = DarkBack(t, "CreateDarkPanel");
    GameObject* popup = Box(t, "CreateErrorPopup", {0.5f, 0.5f}, {0, 0}, {480, 200}, kPanel);
    create->ErrorMessage = R(Centered(Label(popup->transform(), "CreateErrorMessage", "", {0.5f, 1}, {0, -20}, {440, 100}, 20)));
    MakeButton(popup->transform(), "CreateErrorOk", Translate("ErrorPopup.Ok"), {0.5f, 0}, {0, 20}, create,
               [](CreateMenu& c) { c.CloseError(); }, {150, 40});
    popup->SetActive(false);
    create->DarkPanel = R(dark);
    create->ErrorPopup = R(popup);
    return create;
}

// Prepares the slots list, a row template and the delete confirmation, and gives SlotsMenu
// references to them; the rows of real slots are not made here.
SlotsMenu* BuildSlotsScreen(Transform* canvas) {
    GameObject* panel = Screen(canvas, "SlotsCanvas", Translate("Slots.Title"));
    auto* slots = panel->AddComponent<SlotsMenu>();
    Transform* t = panel->transform();
    slots->SaveLocation = R(Label(t, "SaveLocation", "", {0.5f, 1}, {0, -86}, {900, 24}, 14));

    ScrollRect* scroll = List(t, "SlotsList", {0, -110}, {900, 480});
    GameObject* content = scroll->content->gameObject();
    slots->ScrollRect = R(scroll);
    slots->Content = R(content->transform());
    GameObject* emptyRow = GameObject::Create("Empty", content->transform());
    UiLayout::Place(emptyRow, {0.5f, 1}, {0, 0}, {880, 50});
    emptyRow->AddComponent<Text>()->SetText(Translate("Slots.Empty"));
    slots->EmptyRow = R(emptyRow);

    // The row template, inactive outside the list.
    GameObject* row = Box(t, "SlotRowTemplate", {0.5f, 1}, {0, 0}, {880, 64}, kControl);
    // Made inactive before SlotUI is added, so the component does not come to life before its
    // references are set, as with the main menu object in Build.
    row->SetActive(false);
    auto* slot = row->AddComponent<SlotUI>();
    slot->Background = R(row->GetComponent<Image>());
    // Dark text: the row's colours are light.
    const auto rowText = [&](const char* name, const Vector2& anchor, const Vector2& position, const Vector2& size, int font) {
        Text* text = Label(row->transform(), name, "", anchor, position, size, font);
        text->SetColor(Color(0.08f, 0.08f, 0.1f, 1));
        return R(text);
    };
    slot->SaveNameText = rowText("SlotName", {0, 1}, {20, -6}, {300, 26}, 20);
    slot->DateText = rowText("SlotDate", {0, 0}, {20, 6}, {300, 22}, 14);
    slot->SizeText = rowText("SlotSize", {0, 0}, {340, 6}, {110, 22}, 14);
    GameObject* badge = Box(row->transform(), "OldVersion", {0, 1}, {340, -6}, {110, 26}, kDanger);
    Centered(Label(badge->transform(), "OldVersionLabel", Translate("Slots.OldVersion"), {0.5f, 0.5f}, {0, 0}, {110, 26}, 13));
    slot->OldVersion = R(badge);
    const auto rowButton = [&](const char* name, const std::string& caption, float x, const Color& color) {
        // The offsets -300, -180 and -60 are 120 apart, so buttons 110 wide leave a gap of 10. No
        // click handler is attached here; SlotUI receives the references.
        return R(UiLayout::MakeButton(row->transform(), name, "Label", caption, {1, 0.5f}, {x, 0}, {110, 40}, color));
    };
    slot->OpenButton = rowButton("SlotOpenButton", Translate("Slots.Open"), -300, Color(0.15f, 0.55f, 0.3f, 1));
    slot->ShareButton = rowButton("SlotShareButton", Translate("Slots.Share"), -180, kControl);
    slot->DeleteButton = rowButton("SlotDeleteButton", Translate("Slots.Delete"), -60, kDanger);
    slots->RowTemplate = R(row);

    MakeButton(t, "SlotsBackButton", Translate("Menu.Back"), {0, 0}, {110, 40}, slots,
               [](SlotsMenu& s) { s.OnBackClicked(); }, {180, 44});
    // The dark panel and the popup are made after the list and the back button, so they lie over
    // them; the popup comes second and lies over the dark panel too.
    GameObject* dark = DarkBack(t, "SlotsDarkPanel");
    GameObject* confirm = Box(t, "ConfirmDeletePopup", {0.5f, 0.5f}, {0, 0}, {480, 200}, kPanel);
    Centered(Label(confirm->transform(), "ConfirmDeleteText", Translate("Slots.ConfirmDelete"), {0.5f, 1}, {0, -30}, {440, 70}, 20));
    // Yes and No pass no slot along, so SlotsMenu itself has to know which one the question was
    // about.
    MakeButton(confirm->transform(), "ConfirmDeleteYes", Translate("Slots.DeleteYes"), {0.5f, 0}, {-90, 24}, slots,
               [](SlotsMenu& s) { s.OnConfirmDeleteClicked(); }, {150, 40}, kDanger);
    MakeButton(confirm->transform(), "ConfirmDeleteNo", Translate("Slots.DeleteNo"), {0.5f, 0}, {90, 24}, slots,
               [](SlotsMenu& s) { s.OnCancelDeleteClicked(); }, {150, 40});
    confirm->SetActive(false);
    slots->DarkPanel = R(dark);
    slots->ConfirmDeletePopup = R(confirm);
    return slots;
}

// The list content starts with the fixed cards; the templates for a custom map and for the
// more-worlds card hang on the screen, inactive, outside the list.
SelectWorldMenu* BuildSelectWorldScreen(Transform* canvas) {
    GameObject* panel = Screen(canvas, "SelectWorldCanvas", Translate("SelectWorld.Title"));
    auto* menu = panel->AddComponent<SelectWorldMenu>();
    Transform* t = panel->transform();
    ScrollRect* scroll = List(t, "WorldsList", {0, -100}, {900, 500});
    menu->ScrollRect = R(scroll);
    menu->Content = R(scroll->content->transform());

    // The built-in worlds' cards stay; the refresh adds the custom maps after them.
    struct Card {
        const char* name;
        const char* world;
        std::string caption;
    };
    // A null world marks the rainy card: it becomes an empty string below and its click goes to
    // OnRainyWorldClicked, the others to OnSelectWorldClicked with their world name.
    const Card cards[] = {{"BigWorldCard", "BigWorld", Translate("SelectWorld.BigWorld")},
                          {"SpaceWorldCard", "SpaceWorld", Translate("SelectWorld.SpaceWorld")},
                          {"StudioLightCard", "StudioLight", Translate("SelectWorld.StudioLight")},
                          {"RainyWorldCard", nullptr, Translate("SelectWorld.RainyWorld")}};
    constexpr float kCard = 70, kGap = 6;
    GameObject* builtIn = GameObject::Create("Default", scroll->content->transform());
    // The holder gets a fixed height for its cards: 4 * (70 + 6) = 304. They lie at 0, -76, -152
    // and -228, which leaves one gap of 6 under the last card.
    UiLayout::Place(builtIn, {0.5f, 1}, {0, 0}, {880, std::size(cards) * (kCard + kGap)});
    float y = 0;
    for (const Card& c : cards) {
        const std::string world = c.world ? c.world : "";
        MakeButton(builtIn->transform(), c.name, c.caption, {0.5f, 1}, {0, y}, menu,
                   [world](SelectWorldMenu& m) { world.empty() ? m.OnRainyWorldClicked() : m.OnSelectWorldClicked(world); },
                   {860, kCard});
        y -= kCard + kGap;
    }

    GameObject* card = Box(t, "CustomWorldTemplate", {0.5f, 1}, {0, 0}, {860, kCard}, kControl);
    // Inactive before CustomWorld is added: its Awake attaches the click to OpenButton, which is
    // set only further down. If it ran now, it would find no button and attach nothing.
    card->SetActive(false);
    auto* custom = card->AddComponent<CustomWorld>();
    custom->Image = R(Box(card->transform(), "CustomWorldPicture", {0, 0.5f}, {50, 0}, {90, 60}, Color(1, 1, 1, 1))
                          ->GetComponent<Image>());
    custom->Title = R(Label(card->transform(), "CustomWorldTitle", "", {0.5f, 0.5f}, {-40, 0}, {500, 30}, 22));
    custom->OpenButton = R(UiLayout::MakeButton(card->transform(), "CustomWorldOpen", "Label", Translate("SelectWorld.Open"),
                                                {1, 0.5f}, {-80, 0}, {140, 48}, Color(0.15f, 0.55f, 0.3f, 1)));
    menu->CustomCardTemplate = R(card);
    GameObject* more = Box(t, "MoreWorldsTemplate", {0.5f, 1}, {0, 0}, {860, kCard}, kControl);
    more->SetActive(false);
    auto* moreWorlds = more->AddComponent<MoreWorlds>();
    Centered(Label(more->transform(), "MoreWorldsLabel", Translate("SelectWorld.MoreWorlds"), {0.5f, 0.5f}, {0, 0}, {500, 30}, 22));
    more->AddComponent<Button>()->onClick.AddListener([ref = R(moreWorlds)] {
        if (MoreWorlds* m = ref.get()) m->OnMoreClicked();
    });
    menu->MoreWorldsTemplate = R(more);

    // The sea map, seen from above.
    MakeButton(t, "SeaMapButton", Translate("SelectWorld.SeaMap"), {1, 0}, {-110, 40}, menu,
               [](SelectWorldMenu&) { SeaMapScene::Open(); }, {180, 44});
    MakeButton(t, "WorldsBackButton", Translate("Menu.Back"), {0, 0}, {110, 40}, menu,
               [](SelectWorldMenu& m) {
                   // The handler switches the screens itself. LoadOrNew is still unset at this
                   // point; Build fills it later and it is read on the click.
                   m.gameObject()->SetActive(false);
                   if (GameObject* play = m.LoadOrNew.get()) play->SetActive(true);
               },
               {180, 44});
    return menu;
}

// The custom maps: the browser behind the play screen's entry and the world menu's more-worlds card,
// the download manager's panel and the one-time removal of outdated maps.
void AddCustomMaps(Transform* canvas, LoadOrNewMenu* play, SelectWorldMenu* worlds, CreateMenu* create) {
    // One browser panel is shared: the play screen and the world menu open it, and the create
    // screen returns to it when a custom map was chosen.
    MapsBrowser* maps = MapsViews::BuildBrowser(canvas);
    maps->LoadOrNewPanel = R(play->gameObject());
    maps->CreateCanvas = R(create->gameObject());
    play->CustomMapsPanel = R(maps->gameObject());
    worlds->CustomMapsPanel = R(maps->gameObject());
    create->CustomMapsCanvas = R(maps->gameObject());
    MakeButton(play->transform(), "CustomMapsButton", Translate("LoadOrNew.CustomMaps"), {0.5f, 0.5f}, {-270, -150}, play,
               [](LoadOrNewMenu& s) { s.OnCustomMapsClicked(); });
    MapsViews::BuildDownloadManager(canvas);
    MapsViews::AddOldMapsRemoval();
}

// Gives SplashPanel the three things it works with: a slider, the main menu and the consent
// callback. The last two are passed in, so Build has to make them first.
GameObject* BuildSplash(Transform* canvas, MainMenu* menu, ConsentCallback* consent) {
    GameObject* panel = GameObject::Create("SplashPanel", canvas);
    panel->AddComponent<RectTransform>()->Stretch();
    panel->AddComponent<Image>()->SetColor(Color(0.05f, 0.06f, 0.08f, 1));
    Centered(Label(panel->transform(), "SplashTitle", Translate("MainMenu.Title"), {0.5f, 0.5f}, {0, 60}, {900, 70}, 48));
    GameObject* bar = Box(panel->transform(), "SplashSlider", {0.5f, 0.5f}, {0, -40}, {500, 20}, Color(0.25f, 0.28f, 0.32f, 1));
    auto* slider = bar->AddComponent<Slider>();
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    auto* splash = panel->AddComponent<SplashPanel>();
    splash->Slider = R(slider);
    splash->MainMenu = R(menu);
    splash->Consent = R(consent);
    return panel;
}

}  // namespace

void MenuScene::Register() {
    // Each load of the scene runs Build anew; MainMenu relies on this to show a changed language.
    SceneManager::RegisterScene(std::string(kName), [] { Build(); });
}

GameObject* MenuScene::Build() {
    // The translations come first: every caption below is read from them.
    MainMenu::ApplyTranslations();
    GameObject* canvasObject = GameObject::Create("MenuCanvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform();

    GameObject* services = GameObject::Create("MenuServices");
    services->AddComponent<ConsentScript>();
    auto* consent = services->AddComponent<ConsentCallback>();
    GameObject::Create("ABManager")->AddComponent<ABManager>();

    GameObject* menuObject = GameObject::Create("MainMenu", canvas);
    menuObject->SetActive(false);  // its references first, then its creation
    auto* menu = menuObject->AddComponent<MainMenu>();
    // The order matters twice. AddOnlineEntry looks up the main menu panel by name and needs the
    // play screen, and AddCustomMaps needs play, worlds and create. A screen built later also lies
    // over the earlier ones, as the loading overlay does over the slots.
    BuildMainMenu(canvas, menu);
    LoadOrNewMenu* play = BuildPlayScreen(canvas, menu);
    AddOnlineEntry(play);
    SelectWorldMenu* worlds = BuildSelectWorldScreen(canvas);
    CreateMenu* create = BuildCreateScreen(canvas);
    SlotsMenu* slots = BuildSlotsScreen(canvas);
    GameObject* loading = BuildLoading(canvas);
    LanguageSelectCanvas* language = LanguageSelectCanvas::Build(canvas);
    GameObject* splash = BuildSplash(canvas, menu, consent);
    AddCustomMaps(canvas, play, worlds, create);
    ShellServices::AddCanvasViews(canvas);

    // Here both ends of each link exist. Several run both ways, such as play to worlds and back or
    // worlds to create and back, so no building order could have set them inside the helpers
    // alone.
    menu->LoadingPanel = R(loading);
    menu->LoadOrNewCanvas = R(play->gameObject());
    menu->LanguageSelectPopup = R(language->gameObject());
    menu->SplashLoadingPanel = R(splash);
    play->SlotsCanvas = R(slots->gameObject());
    play->SelectWorldCanvas = R(worlds->gameObject());
    worlds->LoadOrNew = R(play->gameObject());
    worlds->CreateCanvas = R(create->gameObject());
    worlds->LoadingPopup = R(loading);
    create->LoadingScreen = R(loading);
    create->SelectWorldCanvas = R(worlds->gameObject());
    slots->LoadingPanel = R(loading);
    slots->LoadOrNewCanvas = R(play->gameObject());
    // Comes after the play, slots and loading screens because it is given all three.
    CataloguePanels::Build(canvas, play, slots, loading);
    // Wakes the main menu now that its panels are set: on a later visit in the same run Awake
    // hides the splash through SplashLoadingPanel, which would do nothing if that were still
    // unset.
    menuObject->SetActive(true);
    return canvasObject;
}
