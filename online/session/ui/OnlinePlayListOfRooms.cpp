/*
 * Keeps a local copy of the online room list and starts joins from it. Each list event is merged
 * into the view's Data, with Records as an index by name, and the view is then notified; if the
 * view is not yet initialized, the merge waits one frame. A join starts in JoinAndCheckPass, which
 * either calls Join or opens the password popup, and Join ends by dispatching OnlinePlayJoinRoom.
 * The list subscription is dropped when the panel is disabled.
 */
#include "online/session/ui/OnlinePlayListOfRooms.h"

#include <algorithm>

#include "app/services/AnalyticsService.h"
#include "app/services/Localization.h"
#include "app/services/MapFolderUtils.h"
#include "core/EventBus.h"
#include "core/events/StringEventArgs.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Waits.h"
#include "engine/ui/Text.h"
#include "online/session/MultiplayerUtils.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/ui/OnlinePlayPasswordAskPopup.h"
#include "online/session/ui/OnlinePlayRoomsScrollView.h"
#include "saves/worlds/WorldSceneLoader.h"

namespace {

// Gives nullptr when the key is absent, so callers can keep a default or an earlier value.
template <class T>
const T* Property(const NetMap& properties, const char* key) {
    const auto it = properties.find(key);
    return it == properties.end() ? nullptr : it->second.Get<T>();
}

// "Slots.MapNotInstalled" carries {0} and {1}.
std::string Format(std::string text, const std::string& zero, const std::string& one) {
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{0}", zero}, {"{1}", one}}) {
        // The search resumes after the inserted value, so a value that contains its own mark
        // cannot loop forever. With "42" and "Cave", "{1} ({0})" becomes "Cave (42)".
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

}  // namespace

void OnlinePlayListOfRooms::OnEnable() {
    if (OnlinePlayRoomsScrollView* view = RoomsScrollView.get(); view && view->IsInitialized()) {
        // Records holds raw pointers to records that Data owns, so both are emptied together;
        // clearing Data alone would leave those pointers dangling.
        Records.clear();
        view->Data.clear();
        view->NotifyListChanged();
    }
    listSub_ = EventBus::AddListener(
        "OnlinePlayRoomListUpdated",
        [this](const EventArgs& e) {
            if (const auto* args = e.As<RoomListArgs>()) OnRoomListUpdated(args->Rooms);
        },
        this);
    Text* t = NicknameText.get();
    if (const auto label = Localization::Translate("OnlinePlay.YourName"); t && label) {
        // Rich text is off so that markup in a nickname shows as plain characters.
        t->SetSupportRichText(false);
        t->SetText(*label + ": " + PlayerPrefs::GetString("nickname", MultiplayerUtils::GeneratedNickname()));
    }
}

void OnlinePlayListOfRooms::OnDisable() { listSub_.Reset(); }

void OnlinePlayListOfRooms::OnRoomListUpdated(const std::vector<RoomInfo>& rooms) {
    OnlinePlayRoomsScrollView* view = RoomsScrollView.get();
    if (view && view->IsInitialized()) {
        ProcessRoomList(rooms);
        return;
    }
    Debug::Log("delayed list process");
    StartCoroutine(DelayedProcess(rooms));
}

// Takes the rooms by value: the coroutine resumes a frame later, when the caller's list may no
// longer exist.
Routine OnlinePlayListOfRooms::DelayedProcess(std::vector<RoomInfo> rooms) {
    co_await WaitForNextFrame{};
    ProcessRoomList(rooms);
}

// Treats the list as changes, not as a full snapshot: rooms it does not mention stay as they are.
// Removals are applied after the loop, so a name that is both updated and removed in one list ends
// up removed.
void OnlinePlayListOfRooms::MergeRoomList(const std::vector<RoomInfo>& rooms,
                                          std::unordered_map<std::string, RoomInfoRecord*>& records,
                                          std::vector<std::unique_ptr<RoomInfoRecord>>& data, bool log) {
    std::vector<const std::string*> removed;
    for (const RoomInfo& room : rooms) {
        if (room.RemovedFromList) {
            removed.push_back(&room.Name);
            continue;
        }
        RoomInfoRecord*& slot = records[room.Name];
        if (slot == nullptr) {
            // Each record has its own allocation, so the pointers in Records stay valid when the
            // vector grows or closes a gap.
            data.push_back(std::make_unique<RoomInfoRecord>());
            slot = data.back().get();
        }
        RoomInfoRecord& record = *slot;
        const NetMap& p = room.CustomProperties;
        record.Name = room.Name;
        const std::string* creator = Property<std::string>(p, "creator");
        record.Creator = creator ? *creator : "Unknown";
        record.MaxPlayers = room.MaxPlayers;
        record.Players = room.PlayerCount;
        if (log) Debug::Log("ROOMINFO PLAYERCOUNT: " + std::to_string(room.PlayerCount));
        record.IsPrivate = false;
        if (const bool* pass = Property<bool>(p, "pass"); pass && *pass) {
            record.IsPrivate = true;
            if (const std::string* hash = Property<std::string>(p, "hash")) record.PasswordHash = *hash;
        }
        // A map or mod property missing from the update leaves the record's earlier value in
        // place, unlike Creator and IsPrivate, which are set afresh each time.
        if (const std::string* v = Property<std::string>(p, "mapname")) record.MapName = *v;
        if (const std::string* v = Property<std::string>(p, "custommapid")) record.CustomMapId = *v;
        if (const std::string* v = Property<std::string>(p, "custommapname")) record.CustomMapName = *v;
        if (const bool* v = Property<bool>(p, "allowmods")) record.AllowMods = *v;
    }
    for (const std::string* name : removed) {
        const auto it = std::find_if(data.begin(), data.end(), [name](const auto& r) { return r->Name == *name; });
        // A removal for a room that was never listed, or was already dropped, is ignored.
        if (it == data.end()) continue;
        records.erase(*name);
        data.erase(it);
        // The name points into the rooms argument, not into the freed record, so it can still be
        // read here.
        if (log) Debug::Log("removed from Data " + *name);
    }
}

void OnlinePlayListOfRooms::ProcessRoomList(const std::vector<RoomInfo>& rooms) {
    OnlinePlayRoomsScrollView* view = RoomsScrollView.get();
    if (view == nullptr) return;
    MergeRoomList(rooms, Records, view->Data, true);
    Debug::Log("notify list changed");
    view->NotifyListChanged();
}

void OnlinePlayListOfRooms::JoinAndCheckPass() {
    Debug::Log("join room clicked");
    OnlinePlayRoomsScrollView* view = RoomsScrollView.get();
    if (view == nullptr) return;
    const auto it = Records.find(view->SelectedRoomName);
    if (it == Records.end()) return;
    if (it->second->IsPrivate) {
        Debug::Log("ask password");
        if (OnlinePlayPasswordAskPopup* popup = AskPassPopup.get()) popup->AskPassword(it->second->PasswordHash);
        return;
    }
    Debug::Log("no password");
    Join();
}

void OnlinePlayListOfRooms::Join(const std::string& secret) {
    OnlinePlayRoomsScrollView* view = RoomsScrollView.get();
    if (view == nullptr) return;
    // Looked up again because the password popup calls Join later, when an update may have removed
    // the selected room.
    const auto it = Records.find(view->SelectedRoomName);
    if (it == Records.end()) return;
    const RoomInfoRecord& record = *it->second;
    const WorldId world = WorldSceneLoader::ParseWorld(record.MapName == "BattleWorld" ? "StudioLight" : record.MapName);
    // A room that names no world cannot be opened.
    if (world == WorldId::Undefined) return;
    // A custom map has to be installed before the room is joined; otherwise the player gets an
    // error naming the map and no join is dispatched.
    if (world == WorldId::CustomWorld && !MapFolderUtils::IsMapInstalled(record.CustomMapId, "maps")) {
        AnalyticsService::LogEvent("warning map not installed");
        StringEventArgs error;
        error.Text = Format(Localization::Translate("Slots.MapNotInstalled").value_or(""), record.CustomMapId,
                            record.CustomMapName);
        EventBus::DispatchEvent("NewErrorMessage", error);
        return;
    }
    // Filled before the dispatch, so a listener that runs during it finds this room's values in
    // the manager.
    if (OnlinePlayManager* manager = OnlinePlayManager::Instance()) {
        manager->GameName = record.Name;
        manager->MaxPlayers = record.MaxPlayers;
        manager->IsPrivate = record.IsPrivate;
        manager->AllowMods = record.AllowMods;
    }
    RoomSelectedArgs args;
    args.RoomName = view->SelectedRoomName;
    args.Secret = secret;
    EventBus::DispatchEvent("OnlinePlayJoinRoom", args);
}

void OnlinePlayListOfRooms::Create() {
    if (GameObject* popup = CreatePopup.get()) popup->SetActive(true);
    Debug::Log("create room clicked");
}

void OnlinePlayListOfRooms::Exit() { EventBus::DispatchEvent("OnlinePlayExitClicked"); }
