/*
 * Checks the panel of a joined room and the popup that creates one. The RoomPanel tests fill the
 * player rows through a hosted or joined room, or through player events sent by hand, and look at
 * the rows, the kick buttons and the start button. The CreatePopup tests run without a session:
 * they fill in the form, pick a save from the list and catch the create event, so a click ends in
 * the recorded arguments and no room is made. Saves are real files in the test's own data folder,
 * which decides what the list offers.
 */
#include <fstream>
#include "engine/input/InputInjector.h"
#include "saves/SaveManager.h"

#include "engine/net/RealtimeClient.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "online/session/OnlinePlayNavigation.h"
#include "online/session/states/PreRoomStates.h"
#include "online/session/ui/OnlinePlayCreateGamePopup.h"
#include "online/session/ui/OnlinePlayPlayersRow.h"
#include "online/session/ui/OnlinePlayRoomPanel.h"
#include "online/session/ui/OnlinePlayRoomsScrollView.h"
#include "online/session/ui/OnlinePlaySelectSavePopup.h"
#include "tests/online/ui/OnlineScreens.h"

namespace {

class RoomPanel : public OnlineScreens {
protected:
    // The rows on screen: nickname -> kick button shown.
    std::map<std::string, bool> Rows() {
        // Keyed by nickname, so two rows with the same name would show up as one; tests that count
        // rows give their players different names.
        std::map<std::string, bool> out;
        auto* panel = Find("onlineplayRoomPanel")->GetComponent<OnlinePlayRoomPanel>();
        Transform* content = panel->Content.get();
        for (int i = 0; i < content->childCount(); ++i) {
            GameObject* child = content->GetChild(i)->gameObject();
            // Inactive children are not on screen and must not count as players.
            if (!child->activeSelf()) continue;
            auto* row = child->GetComponent<OnlinePlayPlayersRow>();
            out[row->Player->text()] = row->KickButton->activeSelf();
        }
        return out;
    }
    int StartClicks() const { return startClicks; }
    // Counting starts with this call, so make it before the first click that matters.
    void CountStarts() {
        subs.push_back(EventBus::AddListener("OnlinePlayGameStartClicked", [this](const EventArgs&) { ++startClicks; }));
    }
    int startClicks = 0;
};

TEST_F(RoomPanel, TheHostSeesStartAndKicksOnOtherRowsOnly) {
    ToLobby("hoster");
    HostThroughCreatePopup();
    RawPeer guest(hub, "guest");
    JoinRaw(guest);
    ASSERT_TRUE(guest.client.InRoom());
    EXPECT_TRUE(Shown("StartButton"));
    // The host's own row has no kick button, while the guest's has one.
    EXPECT_EQ(Rows(), (std::map<std::string, bool>{{"hoster", false}, {"guest", true}}));
    EXPECT_EQ(TextOf("HostNameText"), "Host: hoster");
    EXPECT_EQ(TextOf("GameNameText"), "Game name: r");
    // Four comes from the popup's untouched dropdown, whose default is the option "4".
    EXPECT_EQ(TextOf("MaxPlayersText"), "Max players: 4");

    // The kick closes the guest's connection through the server.
    auto* panel = Find("onlineplayRoomPanel")->GetComponent<OnlinePlayRoomPanel>();
    OnlinePlayPlayersRow* guestRow = nullptr;
    // PlayerRows is keyed by user id, so the guest's row is found by the nickname it holds. An
    // entry may have lost its row, hence the null check.
    for (auto& [key, row] : panel->PlayerRows)
        if (row && row->RowPlayer.NickName == "guest") guestRow = row.get();
    ASSERT_NE(guestRow, nullptr);
    ASSERT_TRUE(UiEvents::Click(guestRow->KickButton->GetComponent<Button>()));
    // The row disappears once the hub has reported the guest's departure, not on the click.
    Pump({&guest}, 10);
    EXPECT_FALSE(guest.client.InRoom());
    EXPECT_EQ(Rows(), (std::map<std::string, bool>{{"hoster", false}})) << "the kicked guest's row goes";
}

TEST_F(RoomPanel, StartIsSentOncePerOpening) {
    ToLobby("hoster");
    HostThroughCreatePopup();
    CountStarts();
    auto* panel = Find("onlineplayRoomPanel")->GetComponent<OnlinePlayRoomPanel>();
    // Called directly, past the button, to show that the handler itself ignores a second start.
    // The button is tested after that.
    panel->OnStartGameClicked();
    panel->OnStartGameClicked();
    EXPECT_FALSE(UiEvents::ClickNamed("StartButton")) << "the button no longer takes clicks";
    EXPECT_EQ(StartClicks(), 1);
    // Leaving for another panel and coming back counts as a new opening, which makes the button
    // clickable again.
    OnlinePlayNavigation::ActivatePanel("onlineplayListOfRooms");
    OnlinePlayNavigation::ActivatePanel("onlineplayRoomPanel");
    EXPECT_TRUE(UiEvents::ClickNamed("StartButton")) << "a new opening takes one start again";
}

TEST_F(RoomPanel, AGuestSeesNeitherStartNorKicks) {
    RawPeer host(hub, "host");
    ASSERT_NO_FATAL_FAILURE(JoinRawRoom(host));
    ASSERT_TRUE(Shown("onlineplayRoomPanel"));
    EXPECT_FALSE(Shown("StartButton"));
    // No kick button on either row, not even on the guest's own.
    EXPECT_EQ(Rows(), (std::map<std::string, bool>{{"host", false}, {"visitor", false}}));
    EXPECT_EQ(TextOf("HostNameText"), "Host: host");
}

// The panel finds rows by user id, and both players here share one. The second entry takes over
// the key while the first row stays on screen. When actor 3 leaves, the newer row and the key go;
// when actor 2 leaves, no key is left to find, and the row of "first" stays.
TEST_F(RoomPanel, ASecondEntryUnderOneUserIdKeepsBothRowsAndLeavingRemovesTheNewer) {
    OnlinePlayNavigation::ActivatePanel("onlineplayRoomPanel");
    // Sends either event, entering or leaving, as both carry the same player arguments; no session
    // is needed.
    auto enter = [](int actor, const char* nick, const char* event) {
        PlayerEventArgs args;
        args.Player.ActorNumber = actor;
        args.Player.NickName = nick;
        args.Player.UserId = "u1";
        EventBus::DispatchEvent(event, args);
    };
    enter(2, "first", "OnlinePlayPlayerEntered");
    enter(3, "second", "OnlinePlayPlayerEntered");
    EXPECT_EQ(Rows().size(), 2u);
    auto* panel = Find("onlineplayRoomPanel")->GetComponent<OnlinePlayRoomPanel>();
    ASSERT_EQ(panel->PlayerRows.size(), 1u);
    EXPECT_EQ(panel->PlayerRows.at("u1")->RowPlayer.NickName, "second");
    enter(3, "second", "OnlinePlayPlayerLeft");
    EXPECT_EQ(Rows(), (std::map<std::string, bool>{{"first", false}}));
    EXPECT_TRUE(panel->PlayerRows.empty());
    enter(2, "first", "OnlinePlayPlayerLeft");
    EXPECT_EQ(Rows().size(), 1u) << "a player without a row changes nothing";
}

class CreatePopup : public OnlineScreens {
protected:
    void SetUp() override {
        OnlineScreens::SetUp();
        // The create button sits on the room list panel, so that panel has to be showing before
        // Open can click it.
        OnlinePlayNavigation::ActivatePanel("onlineplayListOfRooms");
        subs.push_back(EventBus::AddListener("OnlinePlayCreateAndJoinRoom", [this](const EventArgs& e) {
            // Copied, so a test can read the arguments after the dispatch has ended.
            sent.push_back(*e.As<CreateRoomEventArgs>());
        }));
    }
    // Opens the popup and gives it a frame to start before its fields are used. The pointer is
    // fetched at each opening.
    OnlinePlayCreateGamePopup* Open() {
        EXPECT_TRUE(UiEvents::ClickNamed("CreateButton"));
        Engine::Step(0.02f);
        return Find("CreatePopup")->GetComponent<OnlinePlayCreateGamePopup>();
    }
    // Names in display order. The row called Empty is the notice for a list without saves and is
    // not a save itself. The select popup must be open.
    std::vector<std::string> ListedRows() {
        std::vector<std::string> out;
        Transform* content = Find("SelectSavePopup")->GetComponent<OnlinePlaySelectSavePopup>()->Content.get();
        for (int i = 0; i < content->childCount(); ++i) {
            GameObject* child = content->GetChild(i)->gameObject();
            if (child->activeSelf() && child->name() != "Empty")
                out.push_back(child->transform()->Find("SaveName")->gameObject()->GetComponent<Text>()->text());
        }
        return out;
    }
    void ChooseSave(int index = 0) {
        ASSERT_TRUE(UiEvents::ClickNamed("SelectSaveButton"));
        // The list needs these frames after the click before its rows can be read or clicked.
        Engine::Step(0.02f);
        Engine::Step(0.02f);
        Transform* content = Find("SelectSavePopup")->GetComponent<OnlinePlaySelectSavePopup>()->Content.get();
        std::vector<Button*> rows;
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* b = content->GetChild(i)->gameObject()->GetComponent<Button>();
                b && content->GetChild(i)->gameObject()->activeSelf())
                rows.push_back(b);
        // The index counts active rows from the top: the player's saves come first and the
        // built-in example last, so with no saves index 0 is the example.
        ASSERT_LT(index, int(rows.size()));
        ASSERT_TRUE(UiEvents::Click(rows[index]));
    }
    std::vector<CreateRoomEventArgs> sent;
};

// Changes the name, both toggles and the save, closes without creating and opens again. Anything
// the popup remembered from the first round would show in the checks.
TEST_F(CreatePopup, EveryOpeningStartsFromTheDefaults) {
    WriteSave("a_5_bms.txt");
    OnlinePlayCreateGamePopup* popup = Open();
    ASSERT_TRUE(UiEvents::TypeNamed("GameNameField", "x"));
    ASSERT_TRUE(UiEvents::ClickNamed("UsePasswordToggle"));
    ASSERT_TRUE(UiEvents::ClickNamed("AllowModsToggle"));
    ChooseSave();
    EXPECT_TRUE(Shown("CreateRest"));
    ASSERT_TRUE(UiEvents::ClickNamed("CloseCreateButton"));
    popup = Open();
    EXPECT_EQ(popup->GameNameInputField->text(), "");
    // An index, not a player count: option 2 is the third one, "4".
    EXPECT_EQ(popup->MaxPlayersDropdown->value(), 2);
    EXPECT_FALSE(popup->UsePasswordToggle->isOn());
    EXPECT_FALSE(popup->AllowModsToggle->isOn());
    EXPECT_EQ(popup->SlotSelectButtonText->text(), "Select a save");
    EXPECT_TRUE(popup->SelectedSavePath.empty());
    EXPECT_FALSE(Shown("CreateRest"));
}

TEST_F(CreatePopup, PasswordOffClearsModsAndTheEventCarriesTheSavesMap) {
    WriteSave("canyon_5_bms.txt", "CustomWorld", "m7", "Canyon");
    Open();
    ASSERT_TRUE(UiEvents::TypeNamed("GameNameField", "room"));
    // The sequence matters: mods can be switched on once the password is on, and switching the
    // password off must take mods away again, which the event below confirms.
    EXPECT_FALSE(UiEvents::ClickNamed("AllowModsToggle")) << "mods need a password first";
    ASSERT_TRUE(UiEvents::ClickNamed("UsePasswordToggle"));
    ASSERT_TRUE(UiEvents::ClickNamed("AllowModsToggle"));
    ASSERT_TRUE(UiEvents::ClickNamed("UsePasswordToggle"));  // off again
    ASSERT_TRUE(UiEvents::TypeNamed("PasswordField", "pw"));
    ChooseSave();
    ASSERT_TRUE(UiEvents::ClickNamed("CreateGameButton"));
    ASSERT_EQ(sent.size(), 1u);
    const CreateRoomEventArgs& e = sent[0];
    EXPECT_EQ(e.Name, "room");
    EXPECT_EQ(e.MaxPlayers, 4u) << "the third option, \"4\"";
    EXPECT_FALSE(e.UsePassword);
    EXPECT_EQ(e.Password, "pw") << "the typed text, also with the toggle off";
    EXPECT_FALSE(e.AllowMods);
    // The map comes from the level inside the chosen save, as WriteSave put it there; the form has
    // no field for it.
    EXPECT_EQ(e.MapName, "CustomWorld");
    EXPECT_EQ(e.CustomMapId, "m7");
    EXPECT_EQ(e.CustomMapName, "Canyon");
    EXPECT_EQ(e.SavePath, (data / "canyon_5_bms.txt").string());
    EXPECT_FALSE(Shown("CreatePopup"));
}

TEST_F(CreatePopup, ListsCompressedSavesOnlyWithNamesCutAtTheFirstUnderscore) {
    // Cut at the first underscore, my_car_5_bms.txt is listed as "my", so "car" is lost with the
    // rest.
    WriteSave("my_car_5_bms.txt");
    // Plain text under another name ending; it must not be listed. The stream closes with this
    // statement, so the file is complete before the popup opens.
    std::ofstream(data / "plain_5_sss.txt") << "{}";
    Open();
    ASSERT_TRUE(UiEvents::ClickNamed("SelectSaveButton"));
    Engine::Step(0.02f);
    Engine::Step(0.02f);
    EXPECT_EQ(ListedRows(), (std::vector<std::string>{"my", OnlinePlaySelectSavePopup::kExampleName}))
        << "the player's saves, then the built-in example";
    EXPECT_FALSE(Shown("Empty"));
}

// With no save of one's own the example level is there to host, read back as the level it is; the
// list closes by its button and by Escape, back to the form.
TEST_F(CreatePopup, TheExampleLevelIsOfferedAndTheListClosesByButtonAndEscape) {
    Open();
    ASSERT_TRUE(UiEvents::TypeNamed("GameNameField", "room"));
    // The first round closes the list by its button, the second by Escape.
    for (const bool escape : {false, true}) {
        ASSERT_TRUE(UiEvents::ClickNamed("SelectSaveButton"));
        Engine::Step(0.02f);
        Engine::Step(0.02f);
        ASSERT_EQ(ListedRows(), std::vector<std::string>{OnlinePlaySelectSavePopup::kExampleName});
        if (escape) {
            InputInjector::KeyDown(KeyCode::Escape);
            Engine::Step(0.02f);
            // The key goes up again and a frame passes, so later steps start with nothing held.
            InputInjector::KeyUp(KeyCode::Escape);
            Engine::Step(0.02f);
        } else {
            ASSERT_TRUE(UiEvents::ClickNamed("CloseSelectSaveButton"));
        }
        EXPECT_FALSE(Shown("SelectSavePopup")) << (escape ? "Escape" : "Close");
        // Escape may close just the list on top; the form beneath must stay open.
        EXPECT_TRUE(Shown("CreatePopup"));
    }
    ChooseSave();
    ASSERT_TRUE(UiEvents::ClickNamed("CreateGameButton"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].MapName, "BigWorld");
    const auto level = SaveManager::ReadLevelSave(sent[0].SavePath);
    ASSERT_TRUE(level) << level.error;
    EXPECT_EQ(level.value->DynamicRoots.size(), 25u);
    // The path sent for the example is readable, yet listing the player's saves finds none, so
    // hosting the example leaves nothing in that list.
    EXPECT_TRUE(SaveManager::ListSaveFiles().empty()) << "not one of the player's saves";
}

TEST_F(CreatePopup, AnUnreadableSaveKeepsTheFormOpenAndSendsNothing) {
    const std::string path = WriteSave("broken_5_bms.txt");
    Open();
    ASSERT_TRUE(UiEvents::TypeNamed("GameNameField", "room"));
    ChooseSave();
    // The file is spoiled after it was chosen, so the list still accepted it and the failure comes
    // when the popup reads the level on create.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not gzip";
    ASSERT_TRUE(UiEvents::ClickNamed("CreateGameButton"));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(Shown("CreatePopup"));
    ASSERT_EQ(errorMessages.size(), 1u);
    EXPECT_TRUE(Shown("ErrorPanel")) << "the error display shows it";
}

TEST_F(CreatePopup, NothingWithoutASaveOrAName) {
    WriteSave("a_5_bms.txt");
    Open();
    ASSERT_TRUE(UiEvents::TypeNamed("GameNameField", "room"));
    EXPECT_FALSE(UiEvents::ClickNamed("CreateGameButton")) << "hidden until a save is chosen";
    // The button is hidden, so the handler is called directly; without a save it must refuse by
    // itself.
    Find("CreatePopup")->GetComponent<OnlinePlayCreateGamePopup>()->OnCreateClick();
    ChooseSave();
    // Now a save is chosen but the name is empty. The button takes the click, and the handler must
    // still send nothing and leave the form open.
    Find("GameNameField")->GetComponent<InputField>()->SetText("");
    ASSERT_TRUE(UiEvents::ClickNamed("CreateGameButton"));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(Shown("CreatePopup"));
}

}  // namespace
