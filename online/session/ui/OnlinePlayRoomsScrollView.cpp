/*
 * Feeds the recycling list from Data and remembers the room clicked last. Start installs the bind
 * callback and the selection listener before it reports the first item count, so rows requested by
 * that report can already be bound. Later changes to Data reach the list through
 * NotifyListChanged.
 */
#include "online/session/ui/OnlinePlayRoomsScrollView.h"

#include "core/EventBus.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RecyclingListView.h"
#include "online/session/ui/RoomRowViewsHolder.h"
#include "online/session/ui/RoomSelectedEventArgs.h"

RecyclingListView* OnlinePlayRoomsScrollView::List() const { return GetComponent<RecyclingListView>(); }

void OnlinePlayRoomsScrollView::Start() {
    if (RecyclingListView* list = List()) {
        Ref<OnlinePlayRoomsScrollView> self(this);
        list->onBindItem = [self](GameObject& row, int index) {
            OnlinePlayRoomsScrollView* view = self.get();
            // The callback can outlive the view, and an index can lie outside Data after it
            // shrank; the row is then left untouched.
            if (view == nullptr || index < 0 || index >= int(view->Data.size())) return;
            row.SetName("RoomRow");
            RoomRowViewsHolder holder;
            holder.CollectViews(row);
            holder.Bind(*view->Data[index], view->SelectedRoomName);
        };
    }
    selectedSub_ = EventBus::AddListener(
        "OnlinePlayRoomItemSelected",
        [this](const EventArgs& e) {
            // Kept by name, so a row bound again after scrolling gets its highlight back.
            if (const auto* args = e.As<RoomSelectedEventArgs>()) SelectedRoomName = args->RoomName;
        },
        this);
    initialized_ = true;
    NotifyListChanged();
}

void OnlinePlayRoomsScrollView::OnDestroy() { selectedSub_.Reset(); }

void OnlinePlayRoomsScrollView::NotifyListChanged() {
    if (RecyclingListView* list = List()) list->SetItemCount(int(Data.size()));
    // Replacing 3 rooms by 3 others sets the list's count again but raises no event. The count is
    // stored before the call, so a listener that notifies again does not raise it twice.
    if (int(Data.size()) != lastCount_) {
        lastCount_ = int(Data.size());
        OnItemsUpdated.Invoke();
    }
}
