/*
 * Lists the save files as rows and opens, deletes or shares the one picked. Enabling the screen
 * starts a refresh that empties the list and then fills it from the files SaveManager returns. The
 * actions take a slot's name and version and look up its paths at the moment of use, with the
 * compressed form preferred over the plain one for opening and sharing. Deletion takes two calls:
 * the first remembers the slot and asks, the confirmation acts on what was remembered.
 */
#include "app/menus/SlotsMenu.h"

#include <filesystem>

#include "app/menus/MenuKeys.h"
#include "app/menus/MenuPanels.h"
#include "app/menus/SlotUI.h"
#include "app/services/AdsManager.h"
#include "app/services/FileSizeUtils.h"
#include "app/services/Localization.h"
#include "app/shell/IShareSheet.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/session/ui/OnlinePlaySelectSavePopup.h"
#include "saves/SaveManager.h"
#include "saves/SaveSlotFiles.h"

using MenuPanels::Show;

namespace {

// An empty optional is false before it can be dereferenced, and the error_code overload makes a
// missing or unreadable path answer false instead of throwing.
bool Exists(const std::optional<std::string>& path) {
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

}  // namespace

void SlotsMenu::OnEnable() {
    if (Text* location = SaveLocation.get()) location->SetText(Application::persistentDataPath());
    StartCoroutine(RefreshRoutine());
}

void SlotsMenu::Update() {
    // While the confirmation is up it takes the back key alone; the return keeps the same press
    // from also closing the whole screen.
    if (GameObject* confirm = ConfirmDeletePopup.get(); confirm && confirm->activeInHierarchy()) {
        if (MenuKeys::BackPressedOn(confirm)) OnCancelDeleteClicked();
        return;
    }
    if (MenuKeys::BackPressedOn(gameObject())) OnBackClicked();
}

void SlotsMenu::Clear() {
    Transform* content = Content.get();
    if (!content) return;
    // Counts down because destroying a child shifts the later ones: with three children, removing
    // index 2 leaves 0 and 1 where they were, while counting up would skip some.
    for (int i = content->childCount() - 1; i >= 0; --i) {
        GameObject* child = content->GetChild(i)->gameObject();
        // The empty-list row lives among the save rows, so it is kept and switched on; Fill hides
        // it again once a row is listed.
        if (child == EmptyRow.get()) {
            child->SetActive(true);
            continue;
        }
        DestroyImmediate(child);
    }
}

void SlotsMenu::Fill() {
    Clear();
    const std::vector<std::string> files = SaveManager::ListSaveFiles();
    GameObject* tmpl = RowTemplate.get();
    Transform* content = Content.get();
    bool listed = false;
    for (const std::string& path : files) {
        const auto slot = SaveSlotFiles::ParseSlotFile(path);
        if (!slot) {
            // Its file names no version: nothing could open it by name and version.
            Debug::LogWarning("save file without a version number skipped: " + path);
            continue;
        }
        // A missing template, container or row component would fail for each further file too, so
        // these checks end the loop, while an unparsable file name skips just that file.
        if (!tmpl || !content) break;
        GameObject* copy = Instantiate(tmpl, content);
        if (!copy) break;
        copy->SetName("SlotRow");
        auto* row = copy->GetComponent<SlotUI>();
        if (!row) break;
        // The row's data is set before Refresh, which picks its look from the version, and the
        // copy is activated last, when it is complete.
        row->SaveName = slot->Name;
        row->SaverVersion = slot->Version;
        row->SlotsMenu = Ref<SlotsMenu>(this);
        if (Text* t = row->SaveNameText.get()) {
            // Slot names are shown literally, so markup characters in a name don't format the
            // text.
            t->SetSupportRichText(false);
            t->SetText(slot->Name);
        }
        if (Text* t = row->DateText.get()) t->SetText(OnlinePlaySelectSavePopup::DateTextOf(path));
        if (Text* t = row->SizeText.get()) t->SetText(FileSizeUtils::FormatFileSize(path).value_or(""));
        row->Refresh();
        copy->SetActive(true);
        listed = true;
    }
    if (listed) Show(EmptyRow, false);
}

Routine SlotsMenu::RefreshRoutine() {
    // Fill also clears by itself, so it gives a correct list when called directly, without this
    // routine.
    return MenuPanels::RefreshList([this] { Clear(); }, [this] { Fill(); }, ScrollRect);
}

void SlotsMenu::OnSlotClicked(const std::string& name, int32_t version) {
    Show(LoadingPanel, true);
    StartCoroutine(LoadRoutine(name, version));
}

// The name is taken by value because the routine resumes a frame later, when the string behind the
// caller's reference may be gone.
Routine SlotsMenu::LoadRoutine(std::string name, int32_t version) {
    // Yields one frame so the loading overlay from OnSlotClicked can appear before the load
    // begins.
    co_await WaitForNextFrame{};
    SaveManager& saves = SaveManager::Instance();
    const auto compressed = SaveManager::GetSavePath(name, version);
    Debug::Log("open save " + compressed.value_or(name));
    bool opening = false;
    // The compressed file wins when both forms exist; the plain path is tried only if there is no
    // compressed file on disk.
    if (Exists(compressed)) {
        opening = saves.LoadCompressedSaveFile(*compressed, this);
        if (opening) AdsManager::ShowInterstitial("loadingworld_slot");
    } else if (const auto plain = SaveManager::GetPlainSavePath(name, version)) {
        opening = saves.LoadPlainSaveFile(*plain, this);
    }
    // A load that failed without a message to the player must not leave the overlay up for good.
    if (!opening) Show(LoadingPanel, false);
}

void SlotsMenu::OnDeleteClicked(const std::string& name, int32_t version) {
    // Copies the slot's identity, since the confirmation arrives in a later call without
    // arguments.
    pendingName_ = name;
    pendingVersion_ = version;
    Show(DarkPanel, true);
    Show(ConfirmDeletePopup, true);
}

void SlotsMenu::OnConfirmDeleteClicked() {
    // Both forms go, otherwise the slot would still be listed through the one left behind; a form
    // that isn't on disk is skipped.
    for (const auto& path :
         {SaveManager::GetPlainSavePath(pendingName_, pendingVersion_), SaveManager::GetSavePath(pendingName_, pendingVersion_)}) {
        if (!Exists(path)) continue;
        std::error_code error;
        if (!std::filesystem::remove(*path, error)) Debug::LogError("cannot delete " + *path + ": " + error.message());
    }
    StartCoroutine(RefreshRoutine());
    OnCancelDeleteClicked();
}

void SlotsMenu::OnCancelDeleteClicked() {
    Show(DarkPanel, false);
    Show(ConfirmDeletePopup, false);
}

void SlotsMenu::OnShareClicked(const std::string& name, int32_t version) {
    const auto compressed = SaveManager::GetSavePath(name, version);
    // Falls back to the plain form without checking it, so the test on the next line covers that
    // path as well as an empty one.
    const auto file = Exists(compressed) ? compressed : SaveManager::GetPlainSavePath(name, version);
    if (!Exists(file)) return;
    IShareSheet& sheet = ShareSheet ? *ShareSheet : DesktopShareSheet::Instance();
    sheet.Share(*file, "", Localization::Translate("Slots.ShareTitle").value_or("Share Level"), "Brickmor Sandbox");
}

void SlotsMenu::OnDownload() {
    if (!CatalogMenu.get()) return;  // no catalogue of downloadable saves yet
    gameObject()->SetActive(false);
    Show(CatalogMenu, true);
}

void SlotsMenu::OnBackClicked() {
    gameObject()->SetActive(false);
    Show(LoadOrNewCanvas, true);
}
