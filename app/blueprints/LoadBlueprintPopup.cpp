/*
 * Runs the blueprint browser around one chosen path. A choice arrives as a BlueprintSelected
 * event, which turns the three buttons on and shows the preview; the path itself is kept by the
 * list view, and Chosen reads it back from there when a button is used. Loading reads the picture,
 * closes the popup and sends a LoadBlueprint event, while deleting removes the file and refills
 * the list. The event is listened to from OnEnable to OnDisable, and OnDisable also drops the
 * choice.
 */
#include "app/blueprints/LoadBlueprintPopup.h"

#include "app/blueprints/BlueprintPreview.h"
#include "app/blueprints/BlueprintSelectedEventArgs.h"
#include "app/blueprints/LocalBluePrintsScrollView.h"
#include "app/menus/MenuKeys.h"
#include "app/services/Localization.h"
#include "app/shell/IShareSheet.h"
#include "core/EventBus.h"
#include "core/events/LoadBlueprintArgs.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Waits.h"
#include "engine/ui/Button.h"
#include "saves/SaveManager.h"

void LoadBlueprintPopup::Awake() {
    SetButtonsInteractable(false);
    if (Button* b = LoadButton.get()) b->onClick.AddListener(this, [this] { OnLoadClicked(); });
    if (Button* b = DeleteButton.get()) b->onClick.AddListener(this, [this] { OnDeleteClicked(); });
    if (Button* b = ShareButton.get()) b->onClick.AddListener(this, [this] { OnShareClicked(); });
}

void LoadBlueprintPopup::ShowPopup() {
    if (GameObject* back = DarkBackground.get()) back->SetActive(true);
    gameObject()->SetActive(true);
    cursor_.Free();
}

// The cursor is given back here and not in OnDisable, so hiding the object by another way would
// leave the mouse free.
void LoadBlueprintPopup::Close() {
    if (GameObject* back = DarkBackground.get()) back->SetActive(false);
    gameObject()->SetActive(false);
    cursor_.Restore();
}

void LoadBlueprintPopup::OnEnable() {
    selectedSub_ = EventBus::AddListener(
        "BlueprintSelected",
        [this](const EventArgs& e) {
            if (const auto* args = e.As<BlueprintSelectedEventArgs>()) OnSelected(args->Path);
        },
        this);
}

void LoadBlueprintPopup::OnDisable() {
    selectedSub_.Reset();
    if (LocalBluePrintsScrollView* list = ScrollView.get()) list->SelectedItemPath.clear();
    SetButtonsInteractable(false);
}

void LoadBlueprintPopup::Update() {
    if (MenuKeys::BackPressedOn(gameObject())) Close();
}

void LoadBlueprintPopup::SetButtonsInteractable(bool on) {
    for (Button* b : {LoadButton.get(), DeleteButton.get(), ShareButton.get()})
        if (b) b->SetInteractable(on);
}

// Gives an empty string when there is no list, no choice, or a choice that is not listed now. The
// last case arises during a reload: the rows are gone for a frame while SelectedItemPath may still
// hold the old path.
std::string LoadBlueprintPopup::Chosen() const {
    const LocalBluePrintsScrollView* list = ScrollView.get();
    if (!list || list->SelectedItemPath.empty() || !list->Contains(list->SelectedItemPath)) return {};
    return list->SelectedItemPath;
}

void LoadBlueprintPopup::ReportUnreadable(const std::string& path) {
    LocalBluePrintsScrollView::Distrust(path);
    SaveManager::ReportError(Localization::Translate("Blueprint.CannotRead").value_or("This blueprint cannot be read."));
}

void LoadBlueprintPopup::OnSelected(const std::string& path) {
    // The list view keeps the path and highlights its row; only listed pictures are acted on.
    const LocalBluePrintsScrollView* list = ScrollView.get();
    // The list view hears the same event, and which of the two runs first does not matter: this
    // test uses the path from the event, not SelectedItemPath.
    if (!list || !list->Contains(path)) return;
    SetButtonsInteractable(true);
    // The buttons are already on at this point, so a picture whose preview fails can still be
    // deleted.
    if (BlueprintPreviewPanel* preview = BlueprintPreview.get())
        if (!preview->Show(path)) ReportUnreadable(path);
}

void LoadBlueprintPopup::OnLoadClicked() {
    const std::string path = Chosen();
    if (path.empty()) return;
    auto blueprint = SaveManager::ReadBlueprintFromImage(path);
    if (!blueprint) {
        ReportUnreadable(path);
        return;
    }
    LoadBlueprintArgs args;
    args.Blueprint = std::move(*blueprint);
    args.ShowLoadingPanel = true;
    args.StopAfterSpawn = true;  // the gravity tool holds the new machine
    // The blueprint has been moved into args by now, so the choice that OnDisable clears is no
    // longer needed.
    Close();
    EventBus::DispatchEvent("LoadBlueprint", args);
}

void LoadBlueprintPopup::OnDeleteClicked() {
    const std::string path = Chosen();
    if (path.empty() || !Files::IsFile(path)) return;
    std::string error;
    if (!Files::Delete(path, &error)) {
        Debug::LogError("cannot delete " + path + ": " + error);
        SaveManager::ReportError(error);
        return;
    }
    // A failed delete has returned above with list and choice untouched. Here the choice goes
    // before the reload, so no row is bound as the selected one through the path of a deleted
    // file.
    if (LocalBluePrintsScrollView* list = ScrollView.get()) {
        list->SelectedItemPath.clear();
        list->ReloadList();
    }
    SetButtonsInteractable(false);
    StartCoroutine(RefreshPreviewRoutine());
}

// Switches the preview's object off and, a frame later, on again. The reference is looked up
// afresh after the wait because the preview may have been destroyed in between.
Routine LoadBlueprintPopup::RefreshPreviewRoutine() {
    const Ref<BlueprintPreviewPanel> preview = BlueprintPreview;
    if (BlueprintPreviewPanel* p = preview.get()) p->gameObject()->SetActive(false);
    co_await WaitForNextFrame{};
    if (BlueprintPreviewPanel* p = preview.get()) p->gameObject()->SetActive(true);
}

void LoadBlueprintPopup::OnShareClicked() {
    const std::string path = Chosen();
    if (path.empty() || !Files::IsFile(path)) return;
    IShareSheet& sheet = ShareSheet ? *ShareSheet : DesktopShareSheet::Instance();
    sheet.Share(path, "", Localization::Translate("Blueprint.ShareBlueprint").value_or("Share blueprint"), "Brickmor Sandbox");
}
