/*
 * Finds the room row inside a list item and fills it from a record; Bind does nothing until
 * CollectViews has found one.
 */
#include "online/session/ui/RoomRowViewsHolder.h"

#include "engine/scene/GameObject.h"
#include "online/session/ui/OnlinePlayRoomRow.h"
#include "online/session/ui/RoomInfoRecord.h"

void RoomRowViewsHolder::CollectViews(GameObject& root) {
    row_ = Ref<OnlinePlayRoomRow>(root.GetComponentInChildren<OnlinePlayRoomRow>(true));
}

void RoomRowViewsHolder::Bind(const RoomInfoRecord& record, const std::string& selectedRoomName) const {
    OnlinePlayRoomRow* row = row_.get();
    if (row == nullptr) return;
    row->SetModel(record);
    // Set on each bind, because a recycled row may still carry another room's highlight.
    row->SetSelected(record.Name == selectedRoomName);
}
