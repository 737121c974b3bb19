/*
 * Runs the world choice screen: enabling it starts the routine that rebuilds the cards and
 * subscribes to two events, and disabling it drops both subscriptions. Built-in picks go straight
 * to WorldSceneLoader, while custom maps and the rainy world go through OnOpenCustomMap, which
 * checks the id. Both paths store the choice first, then hide this screen and show CreateCanvas.
 */
#include "app/menus/SelectWorldMenu.h"

#include <filesystem>

#include "app/menus/CustomWorld.h"
#include "app/menus/MenuKeys.h"
#include "app/menus/MenuPanels.h"
#include "app/services/MapFolderUtils.h"
#include "core/EventBus.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "saves/worlds/InstalledMaps.h"
#include "saves/worlds/MapEventArgs.h"
#include "saves/worlds/MapInfoJson.h"
#include "saves/worlds/WorldSceneLoader.h"

using MenuPanels::Show;

void SelectWorldMenu::OnEnable() {
    StartCoroutine(RefreshRoutine());
    openSub_ = EventBus::AddListener(
        "OpenCustomMap",
        [this](const EventArgs& e) {
            // An event that carries other arguments is ignored.
            if (const auto* map = e.As<MapEventArgs>()) OnOpenCustomMap(*map);
        },
        this);
    moreSub_ = EventBus::AddListener("MoreWorldsClicked", [this](const EventArgs&) { OnMoreWorldsClicked(); }, this);
}

void SelectWorldMenu::OnDisable() {
    openSub_.Reset();
    moreSub_.Reset();
}

void SelectWorldMenu::Update() {
    if (GameObject* popup = ErrorPopup.get(); popup && popup->activeInHierarchy()) {
        if (MenuKeys::BackPressedOn(popup)) CloseError();
        // While the error popup is up it owns the back key; without this return the same press
        // could also leave the screen.
        return;
    }
    if (!MenuKeys::BackPressedOn(gameObject())) return;
    gameObject()->SetActive(false);
    Show(LoadOrNew, true);
    CloseLoading();
}

void SelectWorldMenu::Clear() {
    Transform* content = Content.get();
    if (!content) return;
    // Runs backwards because destroying a child at once shifts the later ones down. With Default,
    // A and B, a forward loop would remove A, find B moved to A's index, and step past it.
    for (int i = content->childCount() - 1; i >= 0; --i) {
        GameObject* child = content->GetChild(i)->gameObject();
        if (child->name() != "Default") DestroyImmediate(child);
    }
}

void SelectWorldMenu::Fill() {
    // Clearing here as well as in the refresh routine lets Fill be called on its own without
    // doubling the cards.
    Clear();
    Transform* content = Content.get();
    GameObject* tmpl = CustomCardTemplate.get();
    if (!content) return;
    for (const std::string& folder : InstalledMaps::FindInstalledMaps()) {
        const std::string info = folder + "/info.json";
        // A folder without info.json is passed over silently, while one that can't be read or
        // parsed is logged below. Neither stops the other maps from being listed.
        if (!Files::IsFile(info) || !tmpl) continue;
        std::string error;
        std::optional<MapInfoJson> map;
        if (auto text = Files::ReadAllText(info, &error)) map = MapInfoJson::Parse(*text, &error);
        if (!map) {
            Debug::LogWarning("map " + folder + " not listed: " + error);
            continue;
        }
        GameObject* copy = Instantiate(tmpl, content);
        auto* card = copy ? copy->GetComponent<CustomWorld>() : nullptr;
        if (!card) break;
        copy->SetName("CustomWorldCard");
        if (Text* title = card->Title.get()) {
            // The name comes from the map's own file, so markup in it is shown as plain
            // characters.
            title->SetSupportRichText(false);
            title->SetText(map->name);
        }
        // Keeps just the last part of the path: "maps/Cave" gives the ID "Cave".
        card->ID = std::filesystem::path(folder).filename().string();
        card->ImagePath = folder + "/preview.png";
        card->Init();
        copy->SetActive(true);
    }
    // The way to more maps only while there is a maps browser to lead to.
    if (GameObject* more = MoreWorldsTemplate.get(); more && CustomMapsPanel.get()) {
        GameObject* copy = Instantiate(more, content);
        copy->SetName("MoreWorldsCard");
        copy->SetActive(true);
    }
}

Routine SelectWorldMenu::RefreshRoutine() {
    return MenuPanels::RefreshList([this] { Clear(); }, [this] { Fill(); }, ScrollRect);
}

void SelectWorldMenu::OnSelectWorldClicked(const std::string& worldName) {
    const WorldId world = WorldSceneLoader::ParseWorld(worldName);
    // CustomWorld is refused too, since a custom world also needs a map id and name, which only
    // OnOpenCustomMap stores.
    if (world == WorldId::Undefined || world == WorldId::CustomWorld) {
        Debug::LogError("no built-in world named " + worldName);
        return;
    }
    WorldSceneLoader::SetCurrentWorld(world);
    gameObject()->SetActive(false);
    Show(CreateCanvas, true);
    Debug::Log("select world clicked " + worldName);
}

// Sends the event that this menu itself listens to while enabled, so the rainy world passes the
// same id check as other custom maps.
void SelectWorldMenu::OnRainyWorldClicked() {
    MapEventArgs rainy;
    rainy.ID = kRainyId;
    rainy.Name = kRainyName;
    // Built in, so always there; a package in "paid" replaces the built-in one when it opens.
    if (MapFolderUtils::IsInstalled(kRainyId)) EventBus::DispatchEvent("OpenCustomMap", rainy);
}

void SelectWorldMenu::OnOpenCustomMap(const MapEventArgs& map) {
    // The id names a folder under the data path: one plain folder name only.
    if (!MapFolderUtils::IsPlainFolderName(map.ID)) {
        Debug::LogError("custom map refused: " + map.ID);
        // A refused id leaves the stored world and the open screen as they were.
        return;
    }
    MenuPanels::ChooseCustomMap(map.ID, map.Name);
    gameObject()->SetActive(false);
    Show(CreateCanvas, true);
}

void SelectWorldMenu::OnMoreWorldsClicked() {
    // Checked before hiding anything, as the panel may have gone since the card was made and the
    // player would be left without a screen.
    if (!CustomMapsPanel.get()) return;
    gameObject()->SetActive(false);
    Show(CustomMapsPanel, true);
    Debug::Log("More maps clicked");
}

void SelectWorldMenu::ShowLoading() { Show(LoadingPopup, true); }
void SelectWorldMenu::CloseLoading() { Show(LoadingPopup, false); }

void SelectWorldMenu::ShowError(const std::string& text) {
    // The text is set before the popup opens, so an earlier message doesn't show.
    if (Text* message = ErrorMessage.get()) message->SetText(text);
    Show(DarkBack, true);
    Show(ErrorPopup, true);
}

void SelectWorldMenu::CloseError() {
    Show(DarkBack, false);
    Show(ErrorPopup, false);
}
