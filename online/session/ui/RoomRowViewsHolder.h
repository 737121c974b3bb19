#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "online/session/ui/OnlinePlayRoomRow.h"

class GameObject;
struct RoomInfoRecord;

// The list view's holder of one room row.
class RoomRowViewsHolder {
public:
    // Finds the row among the object's children (or on the object).
    void CollectViews(GameObject& root);
    void Bind(const RoomInfoRecord& record, const std::string& selectedRoomName) const;
    OnlinePlayRoomRow* Row() const { return row_.get(); }

private:
    Ref<OnlinePlayRoomRow> row_;
};
