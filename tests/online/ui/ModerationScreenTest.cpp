/*
 * Drives the in-game player list, its command panel and the disconnect display by clicking the
 * real UI, while raw clients on the in-process hub play the other people in the room. A test first
 * brings the game into a room, as master through the create popup or as guest through JoinRawRoom,
 * and builds the game HUD where it needs the player list. Pumping the hub carries a kick or a
 * leave to both sides, so checks on the far end come after a Pump. The last test has no session
 * and dispatches the events itself.
 */
#include "app/services/AnalyticsService.h"
#include "engine/net/RealtimeClient.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "online/session/ui/OnlinePlayUsersCommandsItem.h"
#include "online/session/ui/OnlinePlayUsersPanelItem.h"
#include "tests/online/ui/OnlineScreens.h"

namespace {

class Moderation : public OnlineScreens {
protected:
    // Reads the entries in display order and leaves out inactive children. The result of Find is
    // used unchecked, so call this with the player list open.
    std::vector<OnlinePlayUsersPanelItem*> Entries() {
        std::vector<OnlinePlayUsersPanelItem*> out;
        Transform* content = Find("UsersContent")->transform();
        for (int i = 0; i < content->childCount(); ++i)
            if (GameObject* child = content->GetChild(i)->gameObject(); child->activeSelf())
                out.push_back(child->GetComponent<OnlinePlayUsersPanelItem>());
        return out;
    }
    std::vector<std::string> Commands() {
        std::vector<std::string> out;
        GameObject* content = Find("UsersCommandsContent");
        // A closed command panel reads as an empty list here, unlike in Entries.
        if (content == nullptr) return out;
        for (int i = 0; i < content->transform()->childCount(); ++i)
            if (GameObject* child = content->transform()->GetChild(i)->gameObject(); child->activeSelf())
                out.push_back(child->GetComponent<OnlinePlayUsersCommandsItem>()->Text->text());
        return out;
    }
};

TEST_F(Moderation, TheMastersListMarksTheAdminAndOffersOneKick) {
    ToLobby("hoster");
    HostThroughCreatePopup();
    // The markup in this nickname is handled in two ways below: the list entry drops the tags,
    // while the command caption keeps them and has rich text off.
    RawPeer guest(hub, "<color=red>evil</color>");
    JoinRaw(guest);
    OnlineCanvasBuilder::BuildGameHud();
    ASSERT_TRUE(UiEvents::ClickNamed("PlayersButton"));
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    // Bold marks the local player and the red suffix the room's admin; the hoster is both. In the
    // guest test below the marks fall on different entries.
    EXPECT_EQ(entries[0]->Text->text(), "<b>hoster <color=red>(admin)</color></b>");
    EXPECT_EQ(entries[1]->Text->text(), "evil") << "a nickname's own tags never style the list";
    EXPECT_EQ(entries[1]->Text->visibleText(), "evil");

    ASSERT_TRUE(UiEvents::Click(entries[0]->GetComponent<Button>()));
    EXPECT_FALSE(Shown("UsersCommandsPanel")) << "the own entry opens nothing";
    ASSERT_TRUE(UiEvents::Click(entries[1]->GetComponent<Button>()));
    ASSERT_TRUE(Shown("UsersCommandsPanel"));
    EXPECT_EQ(Commands(), std::vector<std::string>{"Kick"});
    EXPECT_EQ(TextOf("UsersCommandsCaption"), "<color=red>evil</color>");
    EXPECT_FALSE(Find("UsersCommandsCaption")->GetComponent<Text>()->supportRichText());

    std::vector<std::string> analytics;
    // The sink writes into a local vector, so the previous one goes back right after the click.
    // The kick therefore has to be reported during the click, not when the hub answers.
    auto previous = AnalyticsService::SetSink([&](std::string_view name, const AnalyticsService::Params&) {
        analytics.emplace_back(name);
    });
    ASSERT_TRUE(UiEvents::ClickNamed("Command"));
    AnalyticsService::SetSink(previous);
    EXPECT_FALSE(Shown("UsersCommandsPanel")) << "the panel closes after the kick";
    // The guest learns of the kick through the hub in these rounds; the command panel has closed
    // before them.
    Pump({&guest}, 10);
    EXPECT_FALSE(guest.client.InRoom());
    EXPECT_EQ(guest.listener.cause, DisconnectCause::Kicked);
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "kick player (in game)"), analytics.end());

    // A second opening builds the commands anew, still one.
    ASSERT_TRUE(UiEvents::ClickNamed("PlayersButton"));
    // After the two clicks the list is open with its players read again: two entries before the
    // kick, now the hoster's alone.
    ASSERT_TRUE(UiEvents::ClickNamed("PlayersButton"));
    EXPECT_EQ(Entries().size(), 1u) << "a fresh snapshot";
}

TEST_F(Moderation, AGuestOpensNoCommands) {
    RawPeer host(hub, "host");
    JoinRawRoom(host);
    OnlineCanvasBuilder::BuildGameHud();
    ASSERT_TRUE(UiEvents::ClickNamed("PlayersButton"));
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->Text->text(), "host <color=red>(admin)</color>") << "the admin mark for all";
    EXPECT_EQ(entries[1]->Text->text(), "<b>visitor</b>");
    // The entry takes the click for a guest too; what must stay away is the command panel.
    ASSERT_TRUE(UiEvents::Click(entries[0]->GetComponent<Button>()));
    EXPECT_FALSE(Shown("UsersCommandsPanel"));
}

TEST_F(Moderation, AKickedPlayerSeesKickedAndOneWhoLeavesSeesNoPanel) {
    {
        RawPeer host(hub, "host");
        JoinRawRoom(host);
        // The raw host is the room's master here and removes the game by its actor number.
        host.client.CloseConnection(manager->Client()->LocalActor());
        Pump({&host}, 10);
        EXPECT_TRUE(Shown("ErrorPanel"));
        EXPECT_EQ(TextOf("ErrorCaption"), "Disconnected");
        EXPECT_EQ(TextOf("ErrorMessage"), "The host has removed you from the room.");
        EXPECT_EQ(OnlinePlayManager::Instance(), nullptr) << "the canvas ended online play";
    }
    // ToLobby starts from the mode choice again, so the canvas must be active, and the old error
    // panel would spoil the last check.
    Find("ErrorPanel")->SetActive(false);
    canvas->SetActive(true);
    RawPeer host(hub, "host2");
    ASSERT_NO_FATAL_FAILURE(JoinRawRoom(host, "open2"));
    manager->Client()->LeaveRoom();
    Pump({&host}, 10);
    EXPECT_FALSE(Shown("ErrorPanel")) << "leaving by choice is no error";
}

// A player's own Exit from a room, as guest or as host, keeps online play and shows the room list.
TEST_F(Moderation, ExitFromARoomReturnsToTheRoomList) {
    RawPeer host(hub, "host");
    ASSERT_NO_FATAL_FAILURE(JoinRawRoom(host));
    ASSERT_TRUE(UiEvents::ClickNamed("ExitRoomButton"));
    Pump({&host}, 12);
    // The same pointer as before shows that the manager lived on and was not replaced by a new
    // one.
    ASSERT_EQ(OnlinePlayManager::Instance(), manager) << "online play goes on";
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::ConnectedToLobby);
    EXPECT_TRUE(Shown("onlineplayListOfRooms"));
    EXPECT_FALSE(Shown("ErrorPanel"));

    HostThroughCreatePopup();
    ASSERT_TRUE(UiEvents::ClickNamed("ExitRoomButton"));
    Pump({&host}, 12);
    ASSERT_EQ(OnlinePlayManager::Instance(), manager);
    EXPECT_EQ(manager->CurrentState, OnlinePlayState::ConnectedToLobby);
    EXPECT_TRUE(Shown("onlineplayListOfRooms"));
    EXPECT_FALSE(Shown("ErrorPanel"));
}

TEST_F(Moderation, OtherCausesShowTheirNameUnderTheDisconnectedCaption) {
    OnlinePlayStringArgs cause;
    cause.Text = "ServerTimeout";
    // A cause without a sentence of its own appears by its bare name, unlike the kick above.
    EventBus::DispatchEvent("OnlinePlayDisconnected", cause);
    EXPECT_EQ(TextOf("ErrorCaption"), "Disconnected");
    EXPECT_EQ(TextOf("ErrorMessage"), "ServerTimeout");
    StringEventArgs error;
    error.Text = "later";
    EventBus::DispatchEvent("NewErrorMessage", error);
    EXPECT_EQ(TextOf("ErrorCaption"), "Disconnected") << "the caption stays";
    EXPECT_EQ(TextOf("ErrorMessage"), "later");
}

}  // namespace
