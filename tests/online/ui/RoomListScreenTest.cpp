/*
 * Checks the room list screen and its password prompt. The RoomList tests run without a session:
 * they feed room updates in, then compare the list's records, the view's ordered data and the rows
 * bound on screen, and they catch the join event instead of entering a room. The PasswordPrompt
 * tests use a full session, where a raw client hosts a locked room and the game joins it through
 * the popup. Closing and opening the panel empties the list, which the table-driven tests use to
 * separate their cases, but it keeps the selected room name.
 */
#include <filesystem>

#include "engine/net/RealtimeClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RecyclingListView.h"
#include "online/session/OnlinePlayNavigation.h"
#include "online/session/states/PreRoomStates.h"
#include "online/session/ui/OnlinePlayListOfRooms.h"
#include "online/session/ui/OnlinePlayRoomRow.h"
#include "online/session/ui/OnlinePlayRoomsScrollView.h"
#include "tests/online/ui/OnlineScreens.h"

namespace {

// Builds a room as the server would list it. The defaults, one player of four and no properties,
// suit the tests that care about names alone.
RoomInfo Room(const std::string& name, NetMap properties = {}, int players = 1, int maxPlayers = 4) {
    RoomInfo room;
    room.Name = name;
    room.PlayerCount = players;
    room.MaxPlayers = maxPlayers;
    room.CustomProperties = std::move(properties);
    return room;
}

// An entry that tells the list to drop the room; the name is all it needs to carry.
RoomInfo Removed(const std::string& name) {
    RoomInfo room;
    room.Name = name;
    room.RemovedFromList = true;
    return room;
}

// The room list panel shown on its own (no session), with its list view started.
class RoomList : public OnlineScreens {
protected:
    void SetUp() override {
        OnlineScreens::SetUp();
        OnlinePlayNavigation::ActivatePanel("onlineplayListOfRooms");
        // This frame starts the list view. Until it has started, an update is held back instead of
        // filling the rows, as the last RoomList test shows.
        Engine::Step(0.02f);
        list = Find("onlineplayListOfRooms")->GetComponent<OnlinePlayListOfRooms>();
        view = list->RoomsScrollView.get();
        // No manager exists in these tests, so a join ends here as a recorded name. The
        // subscription sits in subs, which TearDown clears before it resets the engine.
        subs.push_back(EventBus::AddListener("OnlinePlayJoinRoom", [this](const EventArgs& e) {
            joins.push_back(e.As<RoomSelectedArgs>()->RoomName);
        }));
    }
    void Update(std::vector<RoomInfo> rooms) {
        RoomListArgs args;
        args.Rooms = std::move(rooms);
        EventBus::DispatchEvent("OnlinePlayRoomListUpdated", args);
        // Lays out and binds the rows at once, so a test can read them without stepping a frame.
        Canvas::ForceUpdateCanvases();
    }
    // Names come from the view's data, which has the display order; Records is looked up by name
    // and says nothing about order.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& r : view->Data) out.push_back(r->Name);
        return out;
    }
    const RoomInfoRecord& Record(const std::string& name) { return *list->Records.at(name); }
    // Takes an index into the data, not a position on screen, and gives null when no row is bound
    // to that index, for instance after scrolling away.
    OnlinePlayRoomRow* RowOf(int index) {
        GameObject* row = view->GetComponent<RecyclingListView>()->GetRow(index);
        return row ? row->GetComponent<OnlinePlayRoomRow>() : nullptr;
    }
    int SelectedVisibleRows() {
        auto* recycling = view->GetComponent<RecyclingListView>();
        int selected = 0;
        // Walks the data indices now in view, so a highlight left on a recycled row would be
        // counted as well.
        for (int i = recycling->firstVisibleIndex(); i < recycling->firstVisibleIndex() + recycling->visibleCount(); ++i)
            if (OnlinePlayRoomRow* r = RowOf(i); r && r->Selected()) ++selected;
        return selected;
    }

    OnlinePlayListOfRooms* list = nullptr;
    OnlinePlayRoomsScrollView* view = nullptr;
    std::vector<std::string> joins;
};

// In the second case a, b and a again arrive as three updates, and the result stays a, b: the
// repeat refreshes the record without moving it. In the last case one update holds the removal
// before the room, and the room still goes.
TEST_F(RoomList, MergesUpdatesInOrderOfFirstAppearance) {
    struct Case {
        std::vector<std::vector<RoomInfo>> updates;
        std::vector<std::string> want;
        const char* why;
    };
    const Case cases[] = {
        {{{Room("a")}}, {"a"}, "a new room appends one row"},
        {{{Room("a", {}, 1)}, {Room("b")}, {Room("a", {}, 3)}}, {"a", "b"}, "an update of a known room stays in place"},
        {{{Room("a"), Room("b")}, {Removed("a")}}, {"b"}, "a removed room goes"},
        {{{Room("a")}, {Removed("zz")}}, {"a"}, "a removal of a room never listed is ignored"},
        {{{Removed("a"), Room("a")}}, {}, "removals apply after the rest of the same update"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        list->gameObject()->SetActive(false);
        list->gameObject()->SetActive(true);  // each opening starts empty
        for (const auto& u : c.updates) Update(u);
        EXPECT_EQ(Names(), c.want);
        // The records, the view's data and the recycling list's item count must agree after every
        // case; a change that updates one and forgets another fails here.
        EXPECT_EQ(list->Records.size(), c.want.size());
        EXPECT_EQ(view->GetComponent<RecyclingListView>()->itemCount(), int(c.want.size()));
    }
    // The last case left the list empty, so the first call adds the room with one player and the
    // second must refresh that record to three.
    Update({Room("a", {}, 1, 4)});
    Update({Room("a", {}, 3, 4)});
    EXPECT_EQ(Record("a").Players, 3);
}

TEST_F(RoomList, PropertiesFillRecordsAndAbsentOnesKeepEarlierValues) {
    Update({Room("a", {{"creator", "ann"}, {"pass", true}, {"mapname", "BigWorld"}, {"allowmods", true}})});
    // The second update names neither creator, map nor mods. Map and mods keep their values, but
    // the creator falls back to Unknown. The hash it brings is dropped because the room is marked
    // as having no password.
    Update({Room("a", {{"pass", false}, {"hash", "abc"}})});
    Update({Room("b", {{"pass", true}})});
    const RoomInfoRecord& a = Record("a");
    EXPECT_EQ(a.Creator, "Unknown") << "a later update without a creator";
    EXPECT_FALSE(a.IsPrivate) << "\"pass\" false wins over a published hash";
    EXPECT_TRUE(a.PasswordHash.empty());
    EXPECT_EQ(a.MapName, "BigWorld") << "absent \"mapname\" keeps the earlier value";
    EXPECT_TRUE(a.AllowMods) << "absent \"allowmods\" keeps the earlier value";
    EXPECT_TRUE(Record("b").IsPrivate);
    EXPECT_EQ(Record("b").Creator, "Unknown");
}

TEST_F(RoomList, RowTexts) {
    struct Case {
        NetMap properties;
        std::string name, players;
        const char* why;
    };
    const Case cases[] = {
        {{{"mapname", "BigWorld"}}, "r\n(BigWorld)", "2 / 8", "a built-in world"},
        {{{"mapname", "CustomWorld"}, {"custommapid", "m1"}, {"custommapname", "Canyon"}},
         "r\n(Canyon)", "2 / 8", "a custom map shows its name"},
        {{{"mapname", "BigWorld"}, {"custommapname", "stale"}}, "r\n(BigWorld)", "2 / 8", "a name without an id"},
        {{{"mapname", "BigWorld"}, {"allowmods", true}}, "r\n(BigWorld)\n[ mods allowed ]", "2 / 8", "mods"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        list->gameObject()->SetActive(false);
        list->gameObject()->SetActive(true);
        // Two players of eight give the text 2 / 8. The name text is the room name, the world in
        // brackets on the next line, and a third line if mods are allowed.
        Update({Room("r", c.properties, 2, 8)});
        OnlinePlayRoomRow* row = RowOf(0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GameNameText->text(), c.name);
        EXPECT_EQ(row->PlayersText->text(), c.players);
    }
}

TEST_F(RoomList, PeerTextsInRowsAreShownAsWritten) {
    Update({Room("<b>big</b>", {{"creator", "<color=red>x</color>"}, {"mapname", "BigWorld"}})});
    OnlinePlayRoomRow* row = RowOf(0);
    ASSERT_NE(row, nullptr);
    // Rows keep a peer's tags and print them literally, so rich text has to stay off for both the
    // name and the creator.
    EXPECT_FALSE(row->GameNameText->supportRichText());
    EXPECT_FALSE(row->CreatorText->supportRichText());
    EXPECT_EQ(row->CreatorText->visibleText(), "<color=red>x</color>");
}

TEST_F(RoomList, JoinChecksTheWorldAndCustomMap) {
    // A short template puts the map id and the map name straight into the message, so m2 and Two
    // give "missing m2 Two". With both empty, the two spaces of the template remain.
    Localization::SetText(Localization::CurrentLanguage(), "Slots.MapNotInstalled", "missing {0} {1}");
    std::filesystem::create_directories(data / "maps" / "m1");
    // This folder is what the id ../x would reach from inside maps. Since it exists, a bare check
    // for an existing folder would accept that id; the case passes only if ids leading out of maps
    // are refused.
    std::filesystem::create_directories(data / "x");
    struct Case {
        NetMap properties;
        bool joins;
        std::string error;
        const char* why;
    };
    const Case cases[] = {
        {{{"mapname", "BigWorld"}}, true, "", "a built-in world"},
        {{{"mapname", "BattleWorld"}}, true, "", "the old battle world opens as the studio"},
        {{{"mapname", "CustomWorld"}, {"custommapid", "m1"}, {"custommapname", "One"}}, true, "", "installed map"},
        {{{"mapname", "CustomWorld"}, {"custommapid", "m2"}, {"custommapname", "Two"}}, false, "missing m2 Two",
         "a map not installed"},
        {{{"mapname", "CustomWorld"}, {"custommapid", "../x"}, {"custommapname", "Up"}}, false, "missing ../x Up",
         "an id that leaves the maps folder is no installed map"},
        {{{"mapname", "CustomWorld"}, {"custommapid", ""}}, false, "missing  ", "an empty id"},
        {{}, false, "", "no world named: nothing, silently"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        list->gameObject()->SetActive(false);
        list->gameObject()->SetActive(true);
        // Both recorders run on across cases, so an earlier join or message would count towards
        // the next one.
        joins.clear();
        errorMessages.clear();
        Update({Room("r", c.properties)});
        view->SelectedRoomName = "r";
        list->JoinAndCheckPass();
        EXPECT_EQ(joins.size(), c.joins ? 1u : 0u);
        // Compares the latest message, or an empty string if there was none, which is what the
        // silent case expects.
        EXPECT_EQ(errorMessages.empty() ? std::string() : errorMessages.back(), c.error);
    }
    joins.clear();
    view->SelectedRoomName = "gone";
    list->JoinAndCheckPass();
    EXPECT_TRUE(joins.empty()) << "a selection that left the list";
}

TEST_F(RoomList, OneHighlightedRowAlsoForRowsBoundLater) {
    std::vector<RoomInfo> rooms;
    // Forty rooms are more than the view shows at once, so scrolling has to reuse row objects for
    // other rooms.
    for (int i = 0; i < 40; ++i) rooms.push_back(Room("room" + std::to_string(i), {{"mapname", "BigWorld"}}));
    Update(rooms);
    ASSERT_NE(RowOf(2), nullptr);
    ASSERT_TRUE(UiEvents::Click(RowOf(2)->GetComponent<Button>()));
    EXPECT_EQ(view->SelectedRoomName, "room2");
    EXPECT_TRUE(RowOf(2)->Selected());
    EXPECT_EQ(SelectedVisibleRows(), 1);
    ASSERT_TRUE(UiEvents::Click(RowOf(3)->GetComponent<Button>()));
    EXPECT_FALSE(RowOf(2)->Selected()) << "the earlier highlight clears";
    EXPECT_EQ(SelectedVisibleRows(), 1);

    auto* recycling = view->GetComponent<RecyclingListView>();
    // The selection is kept as a room name, not in a row. At index 30 room3 is out of view and no
    // row may look selected; back at the top, binding must set the highlight again.
    recycling->ScrollToIndex(30);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(SelectedVisibleRows(), 0) << "recycled rows are bound without the old highlight";
    recycling->ScrollToIndex(0);
    Canvas::ForceUpdateCanvases();
    ASSERT_NE(RowOf(3), nullptr);
    EXPECT_TRUE(RowOf(3)->Selected()) << "a row bound later shows the selection";
    EXPECT_EQ(SelectedVisibleRows(), 1);

    list->gameObject()->SetActive(false);
    list->gameObject()->SetActive(true);
    EXPECT_EQ(view->SelectedRoomName, "room3") << "the selection survives re-opening";
}

TEST_F(RoomList, AnUpdateBeforeTheViewStartedRunsAFrameLater) {
    // SetUp has already started the first canvas's view, so an unstarted one needs a second
    // canvas. Its panel is looked up under that canvas, because a search by name could return the
    // first.
    GameObject* other = OnlineCanvasBuilder::BuildCanvas();
    other->SetActive(true);
    auto* fresh = other->transform()->Find("onlineplayListOfRooms")->gameObject();
    fresh->SetActive(true);
    auto* freshList = fresh->GetComponent<OnlinePlayListOfRooms>();
    ASSERT_FALSE(freshList->RoomsScrollView->IsInitialized());
    freshList->OnRoomListUpdated({Room("late")});
    EXPECT_TRUE(freshList->RoomsScrollView->Data.empty());
    // The frames let the new view start and then take in the update it was given too early.
    Engine::Step(0.02f);
    Engine::Step(0.02f);
    ASSERT_EQ(freshList->RoomsScrollView->Data.size(), 1u);
    EXPECT_EQ(freshList->RoomsScrollView->Data[0]->Name, "late");
}

// The password goes to the server with the join; the prompt only shows the server's answer.
class PasswordPrompt : public OnlineScreens {
protected:
    // Hosts the room under the name that TypeAndJoin selects. The password flag is set even for an
    // empty password, so such a room still counts as locked.
    void HostLocked(RawPeer& host, const std::string& password) {
        CreateRoomEventArgs record;
        record.Name = "locked";
        record.UsePassword = true;
        record.Password = password;
        HostRaw(host, record);
        ASSERT_TRUE(host.client.InRoom());
    }
    void TypeAndJoin(RawPeer& host, const std::string& typed) {
        auto* view = Find("RoomsScrollView")->GetComponent<OnlinePlayRoomsScrollView>();
        // The room must already be listed, so a caller pumps the hub between ToLobby and this
        // call.
        ASSERT_EQ(view->Data.size(), 1u);
        view->SelectedRoomName = "locked";
        ASSERT_TRUE(UiEvents::ClickNamed("JoinButton"));
        ASSERT_TRUE(Shown("AskPassPopup"));
        if (!typed.empty()) {
            ASSERT_TRUE(UiEvents::TypeNamed("AskPassField", typed));
        }
        ASSERT_TRUE(UiEvents::ClickNamed("AskPassJoin"));
        // The prompt closes on the click, before the hub has been pumped; the verdict comes later
        // and is not shown in the prompt.
        EXPECT_FALSE(Shown("AskPassPopup"));
        Pump({&host}, 10);
        // Moves the hub's clock on and pumps again, so that anything waiting on time has happened
        // before the caller looks.
        hub.AdvanceTime(10);
        Pump({&host}, 10);
    }
};

TEST_F(PasswordPrompt, TheRightPasswordJoins) {
    RawPeer host(hub, "host");
    HostLocked(host, "Secret1");
    ToLobby();
    Pump({&host});
    TypeAndJoin(host, "Secret1");
    EXPECT_TRUE(manager->Client()->InRoom());
    EXPECT_FALSE(Shown("ErrorPopup"));
}

TEST_F(PasswordPrompt, AWrongPasswordShowsWrongPasswordAndStaysInTheList) {
    RawPeer host(hub, "host");
    HostLocked(host, "Secret1");
    ToLobby();
    Pump({&host});
    // Differs from the room's password in the case of one letter, so the comparison must be
    // case-sensitive.
    TypeAndJoin(host, "secret1");
    EXPECT_FALSE(manager->Client()->InRoom());
    EXPECT_TRUE(Shown("onlineplayListOfRooms"));
    EXPECT_TRUE(Shown("ErrorPopup"));
    EXPECT_EQ(TextOf("ErrorPopupMessage"), "Wrong password");
}

TEST_F(PasswordPrompt, AnEmptyPasswordMatchesAnEmptyOne) {
    RawPeer host(hub, "host");
    HostLocked(host, "");
    ToLobby();
    Pump({&host});
    // The prompt still appears for a room locked with an empty password, and joining with the
    // field left blank is accepted.
    TypeAndJoin(host, "");
    EXPECT_TRUE(manager->Client()->InRoom());
}

}  // namespace
