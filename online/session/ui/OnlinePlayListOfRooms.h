#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Subscription.h"
#include "engine/net/RoomInfo.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "online/session/ui/RoomInfoRecord.h"

class GameObject;
class OnlinePlayPasswordAskPopup;
class OnlinePlayRoomsScrollView;
class Text;

// The lobby panel: mirrors the service's room list, joins, opens the create popup, exits.
class OnlinePlayListOfRooms final : public Behaviour {
public:
    Ref<GameObject> CreatePopup;
    Ref<OnlinePlayPasswordAskPopup> AskPassPopup;
    Ref<Text> NicknameText;
    Ref<OnlinePlayRoomsScrollView> RoomsScrollView;
    // By room name; the records themselves live in the view's Data.
    std::unordered_map<std::string, RoomInfoRecord*> Records;

    void JoinAndCheckPass();
    // Joins the selected room; `secret` is what the password prompt computed (empty when open).
    void Join(const std::string& secret = {});
    void Create();
    void Exit();

    // One update of the service's list, merged into Records and Data.
    void OnRoomListUpdated(const std::vector<RoomInfo>& rooms);
    void ProcessRoomList(const std::vector<RoomInfo>& rooms);
    // The merge alone, without logging or rebinding (also measured by the benchmark).
    static void MergeRoomList(const std::vector<RoomInfo>& rooms,
                              std::unordered_map<std::string, RoomInfoRecord*>& records,
                              std::vector<std::unique_ptr<RoomInfoRecord>>& data, bool log);

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine DelayedProcess(std::vector<RoomInfo> rooms);
    Subscription listSub_;
};
