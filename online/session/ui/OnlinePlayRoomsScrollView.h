#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiEvent.h"
#include "online/session/ui/RoomInfoRecord.h"

class RecyclingListView;

// The room list's rows: a recycling list over Data, on the object of the list's ScrollRect.
class OnlinePlayRoomsScrollView final : public Behaviour {
public:
    // In order of first appearance; the room list owns what is in it.
    std::vector<std::unique_ptr<RoomInfoRecord>> Data;
    // The room clicked last; kept across openings of the list.
    std::string SelectedRoomName;
    UiEvent<> OnItemsUpdated;  // after every change of the item count

    // True once the view has started (rows can be bound).
    bool IsInitialized() const { return initialized_; }
    // Data changed: rebind the visible rows.
    void NotifyListChanged();

    void Start() override;
    void OnDestroy() override;

private:
    RecyclingListView* List() const;

    bool initialized_ = false;
    int lastCount_ = 0;
    Subscription selectedSub_;
};
