/*
 * Declares a room list row that holds a copy of its record, the player counts and the highlight
 * state, and listens for selections while it is enabled.
 */
#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "online/session/ui/RoomInfoRecord.h"

class GameObject;
class Text;

// One row of the room list.
class OnlinePlayRoomRow final : public Behaviour {
public:
    Ref<Text> GameNameText, PasswordText, CreatorText, PlayersText;
    Ref<GameObject> Selection;

    OnlinePlayRoomRow() = default;
    // Rows are copies of a template: the fields travel, the bus listener does not.
    OnlinePlayRoomRow(const OnlinePlayRoomRow& other);

    // Null until SetModel has run. The pointer leads into this row, so the next SetModel changes
    // what it shows.
    const RoomInfoRecord* Model() const { return hasModel_ ? &model_ : nullptr; }
    void SetModel(const RoomInfoRecord& record);
    int32_t Players() const { return players_; }
    void SetPlayers(int32_t players);
    int32_t MaxPlayers() const { return maxPlayers_; }
    void SetMaxPlayers(int32_t maxPlayers);
    bool Selected() const { return selected_; }
    void SetSelected(bool selected);

    void OnClick();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void WritePlayers();

    RoomInfoRecord model_;
    bool hasModel_ = false;
    // Taken from the record by SetModel, but SetPlayers and SetMaxPlayers change them alone, so
    // they can differ from the counts in model_.
    int32_t players_ = 0, maxPlayers_ = 0;
    bool selected_ = false;
    Subscription selectedSub_;
};
