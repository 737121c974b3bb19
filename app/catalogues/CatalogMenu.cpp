/*
 * Shows the online list of saves and downloads the one that is picked. Opening the menu clears the
 * old rows and requests the index; the answer goes to ShowCatalog, which makes a row per entry
 * from the template, or to OnCatalogError. A row's click leads to OnDownloadClicked, which checks
 * the file name, opens the progress popup and starts the shared download object. Its end is passed
 * on to PanelPopups. Answers can arrive after the menu has closed or gone, so the callbacks hold a
 * Ref and test it first.
 */
#include "app/catalogues/CatalogMenu.h"

#include <filesystem>

#include "app/catalogues/CatalogRow.h"
#include "app/catalogues/CatalogueSettings.h"
#include "app/catalogues/PanelPopups.h"
#include "app/menus/MenuPanels.h"
#include "app/services/AdsManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "saves/SaveManager.h"
#include "saves/catalog/SavesCatalogClient.h"

using MenuPanels::Show;

namespace {

// Waits for the end of two frames, so the position is set after the frame that added the rows. The
// Ref is taken by value and tested again, as the scroll view may be gone by then.
Routine ScrollToTop(Ref<ScrollRect> scroll) {
    co_await WaitForEndOfFrame{};
    co_await WaitForEndOfFrame{};
    if (ScrollRect* s = scroll.get()) s->SetNormalizedPosition({0, 1});
}

}  // namespace

void CatalogMenu::OnEnable() {
    SetEmptyText("loading...");
    ClearContent();
    // The number ties an answer to the opening that asked for it. Opened, closed and opened again,
    // the counter goes 1, 2, 3, so a late answer carrying 1 is dropped and cannot add its rows to
    // the new list.
    const std::uint64_t opening = ++opening_;
    Ref<CatalogMenu> self(this);
    SavesCatalogClient client(CatalogueSettings::Client(), SavesCatalogClient::IndexUrl);
    client.Load(
        [self, opening](const Catalog& catalog) {
            if (CatalogMenu* m = self.get(); m && m->opening_ == opening) m->ShowCatalog(catalog);
        },
        [self, opening](const std::string& error) {
            if (CatalogMenu* m = self.get(); m && m->opening_ == opening) m->OnCatalogError(error);
        });
}

void CatalogMenu::OnDisable() {
    // Makes the answer of a request still on its way outdated even if the menu is not opened
    // again.
    ++opening_;
    CancelDownload();
}

void CatalogMenu::Update() {
    PanelPopups::OnBackKey(ErrorPopup, DownloadPopup, gameObject(), [this] { CloseError(); }, [this] { CancelDownload(); },
                           [this] { OnBackClicked(); });
}

void CatalogMenu::SetEmptyText(const std::string& text) {
    GameObject* empty = EmptyRow.get();
    if (Text* t = empty ? empty->GetComponent<Text>() : nullptr) t->SetText(text);
}

void CatalogMenu::ClearContent() {
    Transform* content = Content.get();
    if (!content) return;
    // Runs from the last child to the first, because DestroyImmediate takes a child out at once
    // and a forward loop would skip the one that moves into its place. EmptyRow may be among the
    // children; it is kept and shown, since it carries the loading and error texts.
    for (int i = content->childCount() - 1; i >= 0; --i) {
        GameObject* child = content->GetChild(i)->gameObject();
        if (child == EmptyRow.get()) child->SetActive(true);
        else DestroyImmediate(child);
    }
}

void CatalogMenu::ShowCatalog(const Catalog& catalog) {
    // The text is changed from "loading..." even when there are entries; the row is simply hidden
    // then.
    SetEmptyText("Nothing found");
    Show(EmptyRow, catalog.Entries.empty());
    GameObject* tmpl = RowTemplate.get();
    Transform* content = Content.get();
    if (!tmpl || !content) return;
    Ref<CatalogMenu> self(this);
    for (const CatalogEntry& entry : catalog.Entries) {
        GameObject* copy = Instantiate(tmpl, content);
        // The template may be kept inactive, and its copy would then be inactive as well.
        copy->SetActive(true);
        auto* row = copy->GetComponent<CatalogRow>();
        if (!row) continue;
        if (Text* t = row->NameText.get()) t->SetText(entry.name);
        if (Text* t = row->DescriptionText.get()) t->SetText(entry.description);
        if (Text* t = row->AuthorText.get()) t->SetText(entry.author);
        if (Text* t = row->SizeText.get()) t->SetText(entry.size);
        row->DownloadUrl = entry.download;
        row->IconUrl = entry.icon;
        row->OnClick = [self](CatalogRow& r) {
            if (CatalogMenu* m = self.get()) m->OnDownloadClicked(r);
        };
        // Comes after IconUrl is set, because LoadIcon copies the address to the loader at that
        // moment.
        row->LoadIcon();
    }
    StartCoroutine(ScrollToTop(ScrollRect));
}

void CatalogMenu::OnCatalogError(const std::string& error) {
    SetEmptyText("Check internet connection");
    Debug::LogWarning("saves catalogue: " + error);
    ShowError(error);
}

void CatalogMenu::ShowError(const std::string& text) { PanelPopups::ShowError(DarkPanel, ErrorPopup, ErrorMessage, text); }

void CatalogMenu::CloseError() { PanelPopups::CloseError(DarkPanel, ErrorPopup); }

void CatalogMenu::OnDownloadClicked(CatalogRow& row) {
    if (download_->Running()) return;  // one transfer at a time
    const std::string shown = row.NameText.get() ? row.NameText->text() : std::string();
    // The file name comes from the server: only a plain slot name is written, nothing else.
    const auto name = SavesCatalogClient::SaveNameOf(row.DownloadUrl);
    // The path serves as a test here and is not used further; the download is started with the
    // name. A URL that gives no name and a name that gives no path end in the same refusal, before
    // any popup is opened.
    const auto path = name ? SaveManager::GetSavePath(*name, 5) : std::nullopt;
    if (!path) {
        Debug::LogWarning("saves catalogue: refused download address " + row.DownloadUrl);
        ShowError("Cannot download " + shown + ": the server's file name is not a save name");
        return;
    }
    Show(DarkPanel, true);
    Show(DownloadPopup, true);
    if (Slider* s = DownloadSlider.get()) s->SetValue(0);
    if (Text* t = DownloadPopupName.get()) t->SetText(shown + " (" + (row.SizeText.get() ? row.SizeText->text() : "") + ")");
    Ref<CatalogMenu> self(this);
    // The progress callback needs just the slider, so it holds a Ref to that and not to the menu.
    Ref<Slider> slider = DownloadSlider;
    download_->Start(
        CatalogueSettings::Client(), row.DownloadUrl, *name,
        [slider](float percent) {
            if (Slider* s = slider.get()) s->SetValue(percent);
        },
        [self, name = *name](const std::string& path, const std::string& error) {
            if (CatalogMenu* m = self.get()) m->OnDownloadCompleted(name, path, error);
        });
}

void CatalogMenu::OnDownloadCompleted(const std::string& name, const std::string& path, const std::string& error) {
    PanelPopups::FinishLevelDownload(*this, name, path, error, "catalog");
}

// OnDisable runs this too, so leaving the menu ends a transfer and does not leave the popup or the
// dark panel on screen.
void CatalogMenu::CancelDownload() {
    Show(DownloadPopup, false);
    Show(DarkPanel, false);
    download_->Cancel();
}

void CatalogMenu::OnBackClicked() {
    // Hiding the menu brings on OnDisable, which cancels the transfer and outdates a pending index
    // request.
    gameObject()->SetActive(false);
    Show(LoadOrNewPanel, true);
}
