#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class GameObject;
class IShareSheet;
class ScrollRect;
class Text;
class Transform;

// The load-game screen: one row per save file of the data folder, newest first; a row opens,
// deletes (both forms of its slot) or shares its save.
class SlotsMenu final : public Behaviour {
public:
    Ref<GameObject> RowTemplate, EmptyRow, LoadingPanel, LoadOrNewCanvas, ConfirmDeletePopup, DarkPanel,
        CatalogMenu;
    Ref<Transform> Content;
    Ref<::ScrollRect> ScrollRect;
    Ref<Text> SaveLocation;
    IShareSheet* ShareSheet = nullptr;  // none: the desktop's

    void OnEnable() override;
    void Update() override;

    void OnSlotClicked(const std::string& name, int32_t version);
    void OnDeleteClicked(const std::string& name, int32_t version);
    void OnConfirmDeleteClicked();
    void OnCancelDeleteClicked();
    void OnShareClicked(const std::string& name, int32_t version);
    void OnDownload();
    void OnBackClicked();

    // Rebuilds the rows from the folder now (the refresh routine's fill, without its waits).
    void Fill();

private:
    Routine RefreshRoutine();
    Routine LoadRoutine(std::string name, int32_t version);
    void Clear();

    std::string pendingName_;
    int32_t pendingVersion_ = 0;
};
