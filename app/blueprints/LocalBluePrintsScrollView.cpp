/*
 * Keeps the rows of the blueprint list and the chosen path, and feeds them to the recycling list
 * on the same object. Showing the object or calling ReloadList empties Items and starts
 * FillRoutine, which takes the result of ListReadable a frame later and then tells the list its
 * new count. The list calls back through onBindItem to fill a row from Items by index. A
 * BlueprintSelected event changes the chosen path and refreshes the rows.
 */
#include "app/blueprints/LocalBluePrintsScrollView.h"

#include <filesystem>

#include "app/blueprints/BlueprintItem.h"
#include "app/blueprints/BlueprintSelectedEventArgs.h"
#include "core/EventBus.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Waits.h"
#include "engine/ui/RecyclingListView.h"
#include "saves/BlueprintItemViewsHolder.h"
#include "saves/SaveManager.h"

std::vector<BlueprintListItem> LocalBluePrintsScrollView::ListReadable() {
    std::vector<BlueprintListItem> out;
    for (const std::string& path : SaveManager::ListBlueprintFiles()) {
        const std::string key = TrustKey(path);
        // A picture without the mark counts as 0 and is read in full; a failed read stores
        // nothing, so that picture is tried again on the next listing.
        if (PlayerPrefs::GetInt(key, 0) != 1) {
            if (!SaveManager::ReadBlueprintFromImage(path)) {
                Debug::Log("blueprint null");
                continue;
            }
            PlayerPrefs::SetInt(key, 1);
        }
        out.push_back({std::filesystem::path(path).filename().string(), path});
    }
    return out;
}

void LocalBluePrintsScrollView::Distrust(const std::string& path) { PlayerPrefs::DeleteKey(TrustKey(path)); }

RecyclingListView* LocalBluePrintsScrollView::List() const { return GetComponent<RecyclingListView>(); }

void LocalBluePrintsScrollView::Start() {
    if (RecyclingListView* list = List()) {
        Ref<LocalBluePrintsScrollView> self(this);
        list->onBindItem = [self](GameObject& row, int index) {
            const LocalBluePrintsScrollView* view = self.get();
            // A bind can ask for an index that Items no longer has, or come after the view is
            // gone; the row is then left as it is.
            if (view == nullptr || index < 0 || index >= int(view->Items.size())) return;
            // Names stay unique among the rows in view: scripts and tests find a row by its place.
            row.SetName("BlueprintRow" + std::to_string(index));
            BlueprintItemViewsHolder<BlueprintItem> holder;
            holder.CollectViews(row);
            holder.Bind(view->Items[size_t(index)], view->SelectedItemPath);
        };
    }
    selectedSub_ = EventBus::AddListener(
        "BlueprintSelected",
        [this](const EventArgs& e) {
            if (const auto* args = e.As<BlueprintSelectedEventArgs>()) OnSelected(args->Path);
        },
        this);
    // Items is passed as a copy of itself, so the count stays the same and OnItemsUpdated is not
    // raised. The call hands the list its count again now that onBindItem is set.
    SetItems(Items);
}

void LocalBluePrintsScrollView::OnEnable() { ReloadList(); }

void LocalBluePrintsScrollView::OnDisable() {
    // The fill is stopped before the rows are emptied, otherwise a waiting FillRoutine could add
    // them back to a hidden list.
    StopCoroutine(filling_);
    SetItems({});
}

void LocalBluePrintsScrollView::OnDestroy() { selectedSub_.Reset(); }

void LocalBluePrintsScrollView::ReloadList() {
    // FillRoutine appends to Items, so an earlier fill has to be stopped first: two reloads in one
    // frame with 3 pictures would otherwise end with 6 rows. On an inactive object no fill is
    // started, and OnEnable does it later.
    StopCoroutine(filling_);
    SetItems({});
    if (gameObject()->activeInHierarchy()) filling_ = StartCoroutine(FillRoutine());
}

Routine LocalBluePrintsScrollView::FillRoutine() {
    co_await WaitForNextFrame{};
    // One row appended per picture, each raising the count change; the rows in view are bound once
    // at the end, all within this frame (a rebind per picture made long lists slow to open).
    for (BlueprintListItem& item : ListReadable()) {
        Items.push_back(std::move(item));
        OnItemsUpdated.Invoke();
    }
    if (RecyclingListView* list = List()) list->SetItemCount(int(Items.size()));
}

bool LocalBluePrintsScrollView::Contains(const std::string& path) const {
    for (const BlueprintListItem& item : Items)
        if (item.Path == path) return true;
    return false;
}

// Replaces all rows and raises OnItemsUpdated when the count differs: going from 3 rows to 0
// raises it once, from 0 to 0 not at all. The old count has to be taken before the move.
void LocalBluePrintsScrollView::SetItems(std::vector<BlueprintListItem> items) {
    const size_t before = Items.size();
    Items = std::move(items);
    if (RecyclingListView* list = List()) list->SetItemCount(int(Items.size()));
    if (Items.size() != before) OnItemsUpdated.Invoke();
}

// The path is stored without checking that it is listed; whoever acts on it has to ask Contains.
void LocalBluePrintsScrollView::OnSelected(const std::string& path) {
    SelectedItemPath = path;
    if (RecyclingListView* list = List()) list->Refresh();
}
