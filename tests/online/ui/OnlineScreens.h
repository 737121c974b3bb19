#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/services/Localization.h"
#include "app/services/RemoteSettings.h"
#include "core/EventBus.h"
#include "core/events/StringEventArgs.h"
#include "engine/net/NetHub.h"
#include "engine/platform/Application.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "online/replication/ui/OnlineCanvasBuilder.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/OnlineSettings.h"
#include "online/session/RoomProperties.h"
#include "online/session/states/PreRoomStates.h"
#include "online/session/ui/OnlinePlayRoomsScrollView.h"
#include "online/session/WebUploadHelper.h"
#include "engine/web/FakeHttp.h"
#include "saves/SaveJson.h"
#include "saves/SaveSlotFiles.h"
#include "core/records/LevelSave.h"
#include "tests/online/HubSession.h"

// The online canvas and error display on a fresh engine, the session on an in-process hub, and a
// data folder of its own. Texts come from the shipped table.
class OnlineScreens : public ::testing::Test {
protected:
    void SetUp() override {
        StartHubSession(hub);
        Localization::Clear();
        Localization::LoadCsv("MyLocalization");
        data = std::filesystem::temp_directory_path() /
               ("online-screens-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(data);
        Application::SetPersistentDataPath(data.string());
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("rs_onlineplay", 1);
        GameObject::Create("RemoteSettings")->AddComponent<RemoteSettings>();
        errors = OnlineCanvasBuilder::BuildErrorDisplay();
        canvas = OnlineCanvasBuilder::BuildCanvas();
        canvas->SetActive(true);
        subs.push_back(EventBus::AddListener("NewErrorMessage", [this](const EventArgs& e) {
            if (const auto* s = e.As<StringEventArgs>()) errorMessages.push_back(s->Text);
        }));
    }
    void TearDown() override {
        subs.clear();
        Engine::Reset();
        MainThreadQueue::Clear();
        OnlinePlayManager::TransportFactory = nullptr;
        OnlineSettings::ServiceAddress = "127.0.0.1:5055";
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Unload();
        WebUploadHelper::Http = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
        Debug::SetStderrEnabled(true);
    }

    void Pump(std::initializer_list<RawPeer*> raws = {}, int rounds = 6) { PumpHub(hub, raws, rounds); }
    static GameObject* Find(const char* name) { return GameObject::Find(name); }
    static std::string TextOf(const char* name) {
        GameObject* go = GameObject::Find(name);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text() : "<" + std::string(name) + " not shown>";
    }
    static bool Shown(const char* name) { return GameObject::Find(name) != nullptr; }

    // Mode choice -> front -> nickname -> connect; ends in the lobby with the room list shown.
    void ToLobby(const std::string& nickname = "tester") {
        Engine::Step(0.02f);  // the switch buttons wire themselves when they start
        ASSERT_TRUE(UiEvents::ClickNamed("OnlinePlayButton"));
        Engine::Step(0.02f);
        InputField* field = Find("NicknameField")->GetComponent<InputField>();
        field->SetText(nickname);
        ASSERT_TRUE(UiEvents::ClickNamed("NextButton"));
        manager = OnlinePlayManager::Instance();
        ASSERT_NE(manager, nullptr);
        Pump();
        ASSERT_EQ(manager->CurrentState, OnlinePlayState::ConnectedToLobby);
        ASSERT_TRUE(Shown("onlineplayListOfRooms"));
    }

    // A compressed level save in the data folder; returns its path.
    std::string WriteSave(const std::string& fileName, const std::string& map = "BigWorld",
                          const std::string& customId = "", const std::string& customName = "") {
        LevelSave save;
        save.Version = LevelSave::kVersion;
        save.MapName = map;
        save.CustomMapId = customId;
        save.CustomMapName = customName;
        const std::string path = (data / fileName).string();
        std::string error;
        EXPECT_TRUE(SaveSlotFiles::WriteCompressed(path, SaveJson::Write(save), &error)) << error;
        return path;
    }

    // From the lobby, through the create popup, into an open room as its master ("r").
    void HostThroughCreatePopup(const std::string& saveFile = "mine_5_bms.txt") {
        WriteSave(saveFile);
        WebUploadHelper::Http = &http;
        http.SetResponse(HttpMethod::Post, OnlineSettings::UploadAddress,
                         {200, R"({"url":"http://127.0.0.1:8080/s/1"})", {}, ""});
        ASSERT_TRUE(UiEvents::ClickNamed("CreateButton"));
        Engine::Step(0.02f);
        ASSERT_TRUE(UiEvents::TypeNamed("GameNameField", "r"));
        ASSERT_TRUE(UiEvents::ClickNamed("SelectSaveButton"));
        Engine::Step(0.02f);
        Engine::Step(0.02f);
        ASSERT_TRUE(UiEvents::ClickNamed("SaveRow"));
        ASSERT_TRUE(UiEvents::ClickNamed("CreateGameButton"));
        MainThreadQueue::Drain();
        Pump();
        ASSERT_EQ(manager->CurrentState, OnlinePlayState::CreatedRoom);
        ASSERT_TRUE(Shown("onlineplayRoomPanel"));
    }

    // A raw hub client in the lobby.
    static void ConnectRaw(RawPeer& peer) {
        peer.client.Connect("hub", OnlineSettings::AppVersion);
    }
    // A raw hub client comes into the room "r" that the game hosts.
    void JoinRaw(RawPeer& guest) {
        ConnectRaw(guest);
        Pump({&guest});
        guest.client.JoinRoom("r");
        Pump({&guest});
    }
    // A raw hub client hosts the room `record` names, for four in the big world, under its nickname.
    void HostRaw(RawPeer& host, CreateRoomEventArgs record) {
        ConnectRaw(host);
        Pump({&host});
        record.MaxPlayers = 4;
        record.MapName = "BigWorld";
        host.client.CreateRoom(record.Name, OnlinePlayCreateRoomState::Options(record, host.client.NickName),
                               "onlineplaylobby");
        Pump({&host});
    }
    // The game, as "visitor", joins the open room `room` that a raw client hosts.
    void JoinRawRoom(RawPeer& host, const std::string& room = "open") {
        CreateRoomEventArgs record;
        record.Name = room;
        HostRaw(host, record);
        ToLobby("visitor");
        Pump({&host});
        Find("RoomsScrollView")->GetComponent<OnlinePlayRoomsScrollView>()->SelectedRoomName = room;
        ASSERT_TRUE(UiEvents::ClickNamed("JoinButton"));
        Pump({&host}, 10);
        ASSERT_TRUE(manager->Client()->InRoom());
    }

    NetHub hub;
    FakeHttp http;
    std::filesystem::path data;
    GameObject* canvas = nullptr;
    GameObject* errors = nullptr;
    OnlinePlayManager* manager = nullptr;
    std::vector<Subscription> subs;
    std::vector<std::string> errorMessages;

private:
    static inline int counter_ = 0;
};
