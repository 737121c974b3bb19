/*
 * Builds the maps screens and the map extras of a build scene in code, creating objects, adding
 * components and storing references in the controllers' public fields. The browser's panel is
 * switched off before its controller is added, so the controller first runs with its references in
 * place. The download manager is put together in the same manner, but its holder stays active. For
 * the big world, ground materials are attached at once or by a helper that tries again each frame,
 * and a camera, when given, gets an underwater tint with its effect component.
 */
#include "app/maps/MapsViews.h"

#include <cmath>
#include <memory>

#include "app/maps/DownloadManager.h"
#include "app/maps/MapCard.h"
#include "app/maps/MapMaterialChanger.h"
#include "app/maps/MapsBrowser.h"
#include "app/maps/RemoveOldMaps.h"
#include "app/maps/UnderwaterBlur.h"
#include "app/menus/MenuWidgets.h"
#include "app/services/Localization.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/VerticalLayoutGroup.h"

using UiLayout::Box;
using UiLayout::Label;
using MenuWidgets::Bar;
using MenuWidgets::Centered;
using MenuWidgets::DarkBack;
using MenuWidgets::kControl;
using MenuWidgets::kDanger;
using MenuWidgets::kGo;
using MenuWidgets::kPanel;
using MenuWidgets::kBack;
using MenuWidgets::R;
using MenuWidgets::Translate;

namespace {

const Color kCard(0.85f, 0.87f, 0.9f, 1);

// The browser's buttons are smaller than the menus'.
template <class Action>
Button* MakeButton(Transform* parent, const std::string& name, const std::string& caption, const Vector2& anchor,
                   const Vector2& position, MapsBrowser* browser, Action action, const Vector2& size = {200, 44},
                   const Color& color = kControl) {
    // The action is called with the browser as its argument, so the lambdas passed in need no
    // captures.
    return MenuWidgets::MakeButton(parent, name, caption, anchor, position, browser, action, size, color);
}

void BuildCardTemplate(Transform* t, MapsBrowser* browser) {
    GameObject* row = Box(t, "MapCardTemplate", {0.5f, 1}, {0, 0}, {880, 128}, kCard);
    // Switched off before MapCard is added, so the template does not act as a card itself; AddCard
    // activates the copies.
    row->SetActive(false);
    auto* card = row->AddComponent<MapCard>();
    Transform* rt = row->transform();
    card->Image = R(Box(rt, "MapCardPicture", {0, 0.5f}, {12, 0}, {104, 104}, Color(1, 1, 1, 1))->GetComponent<Image>());
    const auto text = [&](const char* name, const Vector2& anchor, const Vector2& position, const Vector2& size, int font) {
        Text* label = Label(rt, name, "", anchor, position, size, font);
        label->SetColor(Color(0.08f, 0.08f, 0.1f, 1));
        return R(label);
    };
    card->Title = text("MapCardTitle", {0, 1}, {130, -8}, {380, 28}, 22);
    card->Author = text("MapCardAuthor", {0, 1}, {130, -38}, {200, 20}, 14);
    card->Version = text("MapCardVersion", {0, 1}, {340, -38}, {120, 20}, 14);
    card->Description = text("MapCardDescription", {0, 1}, {130, -62}, {450, 58}, 14);
    card->Downloads = text("MapCardDownloads", {1, 1}, {-12, -10}, {230, 20}, 14);
    card->ReleaseDate = text("MapCardDate", {1, 1}, {-12, -34}, {230, 20}, 14);
    const auto button = [&](const char* name, const char* key, const Vector2& position, const Color& color) {
        Button* b = UiLayout::MakeButton(rt, name, "Label", Translate(key), {1, 0}, position, {130, 40}, color);
        // Hidden until ShowInstalled decides what the card offers, so a card not yet filled shows
        // no controls.
        b->gameObject()->SetActive(false);
        return R(b);
    };
    card->InstallButton = button("MapInstallButton", "Maps.Install", {-12, 12}, kControl);
    // Open sits exactly on Install, which works because ShowInstalled offers one or the other. The
    // remaining slots step left by 140, a button's 130 plus a gap of 10: -12, -152, -292.
    card->OpenButton = button("MapOpenButton", "Maps.Open", {-12, 12}, kGo);
    card->UninstallButton = button("MapUninstallButton", "Maps.Uninstall", {-152, 12}, kDanger);
    card->UpdateButton = button("MapUpdateButton", "Maps.Update", {-292, 12}, kControl);
    browser->CardTemplate = R(row);
}

// Built on the first call and then shared: the static pointer keeps the texture alive, so further
// grass materials reuse it.
std::shared_ptr<Texture2D> GrassTexture() {
    static std::shared_ptr<Texture2D> texture;
    if (texture) return texture;
    constexpr int kSize = 64;
    texture = std::make_shared<Texture2D>(kSize, kSize, false);
    std::vector<Color32> pixels(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // A cheap fixed noise: blades of lighter and darker green.
            const unsigned h = (unsigned(x) * 73856093u) ^ (unsigned(y) * 19349663u);
            // The remainder is 0 to 39, so shade runs from -20 to 19. Green then lies in 110 to
            // 149, red in 60 to 79 and blue in 54 to 66, all within a byte. The hash uses unsigned
            // numbers because its products overflow, and unsigned overflow wraps in a defined way.
            const int shade = int((h >> 7) % 40) - 20;
            pixels[std::size_t(y * kSize + x)] = Color32(uint8_t(70 + shade / 2), uint8_t(130 + shade), uint8_t(60 + shade / 3), 255);
        }
    texture->SetPixels32(pixels);
    texture->Apply();
    texture->SetName("BigWorldGrass");
    return texture;
}

}  // namespace

MapsBrowser* MapsViews::BuildBrowser(Transform* canvas) {
    GameObject* panel = GameObject::Create("MapsBrowserCanvas", canvas);
    panel->AddComponent<RectTransform>()->Stretch();
    panel->AddComponent<Image>()->SetColor(kBack);
    // Switched off before MapsBrowser is added: its OnEnable requests a catalogue page and writes
    // to the texts, so it must wait until the panel is opened with the references below filled in.
    panel->SetActive(false);
    auto* browser = panel->AddComponent<MapsBrowser>();
    Transform* t = panel->transform();
    Centered(Label(t, "MapsBrowserTitle", Translate("Maps.Title"), {0.5f, 1}, {0, -30}, {900, 50}, 32));

    Button* browse = MakeButton(t, "MapsBrowseTab", Translate("Maps.Browse"), {0.5f, 1}, {-340, -90}, browser,
                                [](MapsBrowser& b) { b.OnBrowseClicked(); }, {200, 40});
    Button* installed = MakeButton(t, "MapsInstalledTab", Translate("Maps.Installed"), {0.5f, 1}, {-130, -90}, browser,
                                   [](MapsBrowser& b) { b.OnInstalledClicked(); }, {200, 40});
    // The tabs are kept as images, not buttons, because the browser marks the selected one by
    // recolouring its background.
    browser->BrowseButton = R(browse->gameObject()->GetComponent<Image>());
    browser->InstalledButton = R(installed->gameObject()->GetComponent<Image>());
    Button* sort = MakeButton(t, "MapsSortButton", "", {0.5f, 1}, {120, -90}, browser,
                              [](MapsBrowser& b) { b.OnSortModeChangeClick(); }, {200, 40});
    browser->SortModeButton = R(sort->gameObject());
    // The lookup relies on MakeButton naming its caption child "Label". The caption is built
    // blank, and UpdateSortTexts fills it when the panel is enabled.
    browser->SortModeText = R(sort->transform()->Find("Label")->gameObject()->GetComponent<Text>());
    Button* direction = MakeButton(t, "MapsDirectionButton", "", {0.5f, 1}, {330, -90}, browser,
                                   [](MapsBrowser& b) { b.OnAscendingClick(); }, {200, 40});
    browser->AscendningModeButton = R(direction->gameObject());
    browser->AscendingText = R(direction->transform()->Find("Label")->gameObject()->GetComponent<Text>());
    // Shares its place with the direction button: the catalogue tab shows that one and hides this
    // one, and the installed tab does the reverse.
    Button* deleteAll = MakeButton(t, "MapsDeleteAllButton", Translate("Maps.DeleteAll"), {0.5f, 1}, {330, -90},
                                   browser, [](MapsBrowser& b) { b.OnDeleteAllClicked(); }, {200, 40}, kDanger);
    browser->DeleteAllButton = R(deleteAll->gameObject());

    ScrollRect* scroll = UiLayout::ScrollArea(t, "MapsList", {0.5f, 1}, {0, -140}, {900, 470}, kPanel);
    GameObject* content = scroll->content.get()->gameObject();
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 6;
    // Cards keep their own height instead of being stretched to fill the list. Ten of them take 10
    // * 128 + 9 * 6 = 1334, well over the 470 in view, so a full page scrolls.
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    browser->ScrollRect = R(scroll);
    browser->Content = R(content->transform());
    // ClearContent recognises the notice by this exact name. Under another name it would be
    // destroyed with the cards and could not be shown again.
    GameObject* empty = GameObject::Create("Empty", content->transform());
    UiLayout::Place(empty, {0.5f, 1}, {0, 0}, {880, 50});
    Centered(empty->AddComponent<Text>())->SetText(Translate("Maps.Empty"));
    browser->Empty = R(empty);
    // The template hangs under the panel and not under Content, where ClearContent would destroy
    // it with the cards.
    BuildCardTemplate(t, browser);

    MakeButton(t, "MapsPrevButton", "<", {0.5f, 0}, {-120, 40}, browser, [](MapsBrowser& b) { b.PrevClick(); }, {70, 44});
    browser->PageText = R(Centered(Label(t, "MapsPageText", "1 / 1", {0.5f, 0}, {0, 48}, {150, 30}, 20)));
    MakeButton(t, "MapsNextButton", ">", {0.5f, 0}, {120, 40}, browser, [](MapsBrowser& b) { b.NextClick(); }, {70, 44});
    MakeButton(t, "MapsCloseButton", Translate("Menu.Back"), {0, 0}, {110, 40}, browser,
               [](MapsBrowser& b) { b.Close(); }, {180, 44});

    // Made after the list and buttons but before both popups, so that in sibling order it covers
    // the former and lies beneath the latter.
    GameObject* dark = DarkBack(t, "MapsDarkPanel");
    browser->DarkPanel = R(dark);
    GameObject* popup = Box(t, "MapsDownloadPopup", {0.5f, 0.5f}, {0, 0}, {480, 220}, kPanel);
    Transform* pt = popup->transform();
    browser->DownloadPopupCaption = R(Centered(Label(pt, "MapsDownloadCaption", "", {0.5f, 1}, {0, -16}, {440, 30}, 22)));
    browser->DownloadPopupName = R(Centered(Label(pt, "MapsDownloadName", "", {0.5f, 1}, {0, -52}, {440, 28}, 18)));
    // The bar's range ends at 100 because the download callback sets it in percent.
    browser->DownloadSlider = R(Bar(pt, "MapsDownloadSlider", {0, 0}, {400, 20}, 100));
    MakeButton(pt, "MapsCancelDownload", Translate("Maps.Cancel"), {0.5f, 0}, {0, 18}, browser,
               [](MapsBrowser& b) { b.CancelDownload(); }, {150, 40});
    // Both popups must start switched off, since Update gives the Back key to an active one before
    // the panel.
    popup->SetActive(false);
    browser->DownloadPopup = R(popup);
    GameObject* error = Box(t, "MapsErrorPopup", {0.5f, 0.5f}, {0, 0}, {520, 220}, kPanel);
    browser->ErrorMessage =
        R(Centered(Label(error->transform(), "MapsErrorMessage", "", {0.5f, 1}, {0, -16}, {480, 130}, 18)));
    MakeButton(error->transform(), "MapsErrorOk", Translate("ErrorPopup.Ok"), {0.5f, 0}, {0, 18}, browser,
               [](MapsBrowser& b) { b.CloseError(); }, {150, 40});
    error->SetActive(false);
    browser->ErrorPopup = R(error);
    return browser;
}

DownloadManager* MapsViews::BuildDownloadManager(Transform* canvas) {
    GameObject* holder = GameObject::Create("DownloadManager", canvas);
    GameObject* root = Box(holder->transform(), "DownloadManagerPanel", {1, 0}, {-20, 20}, {440, 130}, kPanel);
    // The component sits on the holder, which stays active, while just the panel below it is
    // switched off. Were it on the panel, hiding the panel would stop the manager as well.
    auto* manager = holder->AddComponent<DownloadManager>();
    Transform* t = root->transform();
    manager->ProgressCaption = R(Centered(Label(t, "DownloadManagerCaption", "", {0.5f, 1}, {0, -10}, {420, 26}, 18)));
    manager->ProgressContent = R(Centered(Label(t, "DownloadManagerContent", "", {0.5f, 1}, {0, -40}, {420, 24}, 16)));
    GameObject* bar = Box(t, "DownloadManagerSlider", {0.5f, 0}, {0, 20}, {400, 18}, Color(0.25f, 0.28f, 0.32f, 1));
    auto* slider = bar->AddComponent<Slider>();
    slider->SetMinValue(0);
    slider->SetMaxValue(100);
    manager->ProgressSlider = R(slider);
    root->SetActive(false);
    manager->Root = R(root);
    return manager;
}

// No reference is returned, as the component needs nothing set from here.
void MapsViews::AddOldMapsRemoval() { GameObject::Create("RemoveOldMaps")->AddComponent<RemoveOldMaps>(); }

namespace {

// The big world's ground gets its two quality materials: at once when it stands, else as soon as
// its world scene (loaded after the core scene from the menus) has built it.
bool AddGroundMaterials(const std::string& worldName) {
    GameObject* ground = GameObject::Find("Ground");
    // False means "not built yet, try again". True means there is nothing left to do, which
    // includes a ground without renderers or without a material.
    if (!ground) return false;
    std::vector<Ref<MeshRenderer>> renderers;
    for (MeshRenderer* r : ground->GetComponentsInChildren<MeshRenderer>(true)) renderers.emplace_back(r);
    // The first renderer's material is the base for both levels. ApplyQuality later puts one
    // material on all the renderers, so differences between them are lost.
    const std::shared_ptr<Material> scene = renderers.empty() ? nullptr : renderers.front()->sharedMaterial();
    if (!scene) return true;
    // 0: the plain ground, 1: the better-textures grass over the same colour.
    auto plain = std::make_shared<Material>(*scene);
    plain->SetName("BigWorldGroundPlain");
    // A separate copy, so the colour, texture and tiling set below do not reach the scene's own
    // material or the plain one.
    auto grass = std::make_shared<Material>(*scene);
    grass->SetName("BigWorldGroundGrass");
    // White replaces the scene's colour so that it does not tint the grass texture.
    grass->SetColor("_Color", Color(1, 1, 1, 1));
    grass->SetMainTexture(GrassTexture());
    // Repeats the 64-pixel texture 100 times per unit of texture coordinate, so that it is not
    // stretched over the whole ground.
    grass->SetMainTextureScale({100, 100});
    GameObject* holder = GameObject::Create("MapMaterialChanger");
    // Kept off while the fields are filled, because the changer's Awake uses them. Awake on an
    // active holder would run inside AddComponent with an empty name and no materials: it would
    // read the key "quality", find no material for the level and change nothing.
    holder->SetActive(false);
    auto* changer = holder->AddComponent<MapMaterialChanger>();
    changer->Renderers = std::move(renderers);
    changer->Materials = {plain, grass};
    // Makes the preference key "BigWorldquality". With nothing saved the level is 1, so activation
    // puts the grass on; at 0 the scene's material stays until a quality event applies its plain
    // copy.
    changer->MapName = worldName;
    holder->SetActive(true);
    return true;
}

// Looks for the ground each frame and removes its own object at the first success, so the changer
// is created once.
class GroundMaterialsWhenBuilt final : public Behaviour {
public:
    std::string WorldName;
    void Update() override {
        if (AddGroundMaterials(WorldName)) Destroy(gameObject());
    }
};

}  // namespace

void MapsViews::AddToBuildScene(GameObject* camera, const std::string& worldName) {
    // WorldName can be set after AddComponent, unlike the changer's fields, because nothing before
    // the first Update reads it.
    if (worldName == "BigWorld" && !AddGroundMaterials(worldName))
        GameObject::Create("GroundMaterialsWhenBuilt")->AddComponent<GroundMaterialsWhenBuilt>()->WorldName = worldName;
    // Without a camera the ground is still handled; just the tint and its effect are left out.
    if (!camera) return;
    // The tint lies over the whole screen on its own canvas, and lets clicks through.
    GameObject* canvas = GameObject::Create("UnderwaterCanvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* tint = GameObject::Create("UnderwaterTint", canvas->transform());
    tint->AddComponent<RectTransform>()->Stretch();
    auto* image = tint->AddComponent<Image>();
    image->SetColor(Color(0.05f, 0.25f, 0.45f, 0.55f));
    image->SetRaycastTarget(false);
    tint->SetActive(false);
    auto* effect = camera->AddComponent<UnderwaterBlur>();
    // Both references lead to the same tint object, so switching either one switches the same
    // overlay. It starts inactive, leaving the view clear at first.
    effect->Blur = R(tint);
    effect->ColorLookup = R(tint);
    effect->Audio = R(camera->AddComponent<AudioSource>());
}
