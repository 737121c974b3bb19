#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "app/catalogues/SaveDownload.h"

class CatalogRow;
class GameObject;
class ScrollRect;
class Slider;
class Text;
class Transform;
struct Catalog;

// The saves catalogue: the index's saves as rows; a row downloads its save into the data folder
// under the slot naming ("<name>_5_bms.txt") and loads it. Opened from the slots menu; back and
// Escape return to the play screen.
class CatalogMenu final : public Behaviour {
public:
    Ref<GameObject> EmptyRow, RowTemplate, DownloadPopup, ErrorPopup, DarkPanel, LoadingPanel, LoadOrNewPanel;
    Ref<Transform> Content;
    Ref<Text> DownloadPopupName, ErrorMessage;
    Ref<Slider> DownloadSlider;
    Ref<::ScrollRect> ScrollRect;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ShowCatalog(const Catalog& catalog);
    void OnCatalogError(const std::string& error);
    void OnDownloadClicked(CatalogRow& row);
    // Stops the running transfer; its partial file goes and a save already there stays.
    void CancelDownload();
    void OnBackClicked();
    void CloseError();
    void ShowError(const std::string& text);

    bool Downloading() const { return download_->Running(); }

private:
    void ClearContent();
    void SetEmptyText(const std::string& text);
    void OnDownloadCompleted(const std::string& name, const std::string& path, const std::string& error);

    std::shared_ptr<SaveDownload> download_ = std::make_shared<SaveDownload>();
    std::uint64_t opening_ = 0;  // answers of an earlier opening are dropped
};
