/*
 * Checks chat from two ends: a line typed into the room and sent over the network to a raw peer,
 * and lines dispatched directly as received-message events. The room window, game window and
 * overlay listen to the same event but keep it differently. The room window keeps tags and misses
 * lines while hidden, the game window strips tags and collects while hidden, and the overlay
 * limits its lines by number and age. Tests that use the game views must build the hud first,
 * since its pointer starts null.
 */
#include "engine/net/RealtimeClient.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "online/session/OnlinePlayNavigation.h"
#include "online/session/ui/OnlinePlayChatMessages.h"
#include "online/session/ui/OnlinePlayInGameChat.h"
#include "online/session/ui/OnlinePlayOverlayChat.h"
#include "tests/online/ui/OnlineScreens.h"

namespace {

// Feeds a line to the listeners without a network. Callers read the windows straight afterwards,
// so the listeners have to run within the dispatch.
void Arrive(const std::string& nickname, const std::string& message) {
    ChatMessageArgs args;
    args.Nickname = nickname;
    args.Message = message;
    EventBus::DispatchEvent("OnlinePlayMessageReceived", args);
}

class Chat : public OnlineScreens {
protected:
    std::string RoomWindow() { return TextOf("RoomChatMessages"); }
    // The search includes inactive objects, because the game window starts hidden.
    Text* GameWindowText() { return hud->GetComponentInChildren<OnlinePlayInGameChat>(true)->Messages.get(); }
    OnlinePlayOverlayChat* Overlay() { return hud->GetComponent<OnlinePlayOverlayChat>(); }
    GameObject* hud = nullptr;
};

TEST(StripTags, RemovesEveryTagAndKeepsALoneBracket) {
    struct Case {
        const char* in;
        const char* want;
        const char* why;
    };
    // In "<<b>x" the match runs from the first opening bracket to the first closing one, so "<<b>"
    // goes and "x" stays. Both brackets are present in the line break case, yet nothing is
    // removed.
    const Case cases[] = {
        {"<b>hi</b>", "hi", "a pair"},
        {"<color=red>x</color> y", "x y", "a tag with a value"},
        {"a < b", "a < b", "a lone bracket stays"},
        {"<<b>x", "x", "the fewest characters: from the first bracket to the first close"},
        {"1 <2\n3> 4", "1 <2\n3> 4", "no tag across a line break"},
        {"<>", "", "an empty tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(OnlinePlayInGameChat::StripTags(c.in), c.want);
    }
}

TEST_F(Chat, TheOwnLineComesOnlyWithTheEchoUnderUndefinedWhenNoNickname) {
    ToLobby("hoster");
    HostThroughCreatePopup();
    RawPeer guest(hub, "guest");
    JoinRaw(guest);
    // Deleted after logging in as "hoster", which shows that the name is read from the preferences
    // at send time and not taken from the login.
    PlayerPrefs::DeleteKey("nickname");
    ASSERT_TRUE(UiEvents::TypeNamed("RoomChatInput", "hi"));
    ASSERT_TRUE(UiEvents::ClickNamed("RoomChatSend"));
    EXPECT_EQ(TextOf("RoomChatMessages"), "") << "nothing is appended at send";
    EXPECT_EQ(Find("RoomChatInput")->GetComponent<InputField>()->text(), "");
    Pump({&guest});
    ASSERT_FALSE(guest.listener.events.empty());
    const NetEvent& sent = guest.listener.events.back();
    EXPECT_EQ(sent.Code, OnlinePlayManager::ChatMessageEvent);
    EXPECT_EQ(sent.CustomData, NetValue(NetArray{NetValue("undefined"), NetValue("hi")}));

    // The room's echo: code 34 goes to all, the sender too.
    EXPECT_EQ(RoomWindow(), "<color=orange><b>undefined: </b></color>hi\n");

    // The first send cleared the field, so this click submits an empty entry. Pumping again gives
    // a wrongly sent message the chance to arrive before the counts are compared.
    const size_t before = guest.listener.events.size();
    ASSERT_TRUE(UiEvents::ClickNamed("RoomChatSend"));
    Pump({&guest});
    EXPECT_EQ(guest.listener.events.size(), before) << "an empty entry sends nothing";
}

// The scroll runs to the newest line and stops there, however long the talk: the content grows with
// its lines instead of leaving them above an empty page.
TEST_F(Chat, TheRoomWindowScrollsToTheNewestLine) {
    OnlinePlayNavigation::ActivatePanel("onlineplayRoomPanel");
    ScrollRect* scroll = Find("RoomChatScroll")->GetComponent<ScrollRect>();
    Arrive("ann", "hello");
    EXPECT_FLOAT_EQ(scroll->content->sizeDelta.y, scroll->viewportScreenRect().height) << "one line: nothing to scroll";
    for (int i = 0; i < 40; ++i) Arrive("ann", "line " + std::to_string(i));
    // 150 steps of 0.02 give the scroll three seconds to settle at the bottom.
    for (int frame = 0; frame < 150; ++frame) Engine::Step(0.02f);
    EXPECT_GT(scroll->content->sizeDelta.y, scroll->viewportScreenRect().height);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f) << "the bottom, where the newest line is, shows";
}

TEST_F(Chat, TagsStyleTheRoomWindowOnlyAndItStartsEmptyAtEachOpening) {
    OnlinePlayNavigation::ActivatePanel("onlineplayRoomPanel");
    hud = OnlineCanvasBuilder::BuildGameHud();
    Arrive("<i>ann</i>", "<b>hi</b>");
    Text* room = Find("RoomChatMessages")->GetComponent<Text>();
    EXPECT_EQ(room->text(), "<color=orange><b><i>ann</i>: </b></color><b>hi</b>\n");
    EXPECT_EQ(room->visibleText(), "ann: hi\n");
    // Tags are stripped from the name and the text before the window adds its own, so only its own
    // styling is left.
    EXPECT_EQ(GameWindowText()->text(), "<color=orange><b>ann: </b></color>hi\n");
    EXPECT_EQ(Overlay()->MessagesText->text(), "<color=blue>ann</color>: hi");
    // No frame runs between the arrival and this check, so the velocity is still exactly what the
    // new line set.
    EXPECT_EQ(Find("RoomChatScroll")->GetComponent<ScrollRect>()->velocity, Vector2(0, 1000));

    OnlinePlayNavigation::ActivatePanel("onlineplayListOfRooms");
    Arrive("bob", "missed");
    OnlinePlayNavigation::ActivatePanel("onlineplayRoomPanel");
    // Empty means that ann's earlier line was cleared as well as bob's being missed.
    EXPECT_EQ(TextOf("RoomChatMessages"), "") << "a hidden room window misses lines and reopens empty";
}

TEST_F(Chat, TheHiddenGameWindowCollects) {
    hud = OnlineCanvasBuilder::BuildGameHud();
    EXPECT_FALSE(Shown("GameChatWindow")) << "hidden from the start";
    Arrive("a", "1");
    Arrive("b", "2");
    ASSERT_TRUE(UiEvents::ClickNamed("GameChatToggle"));
    EXPECT_TRUE(Shown("GameChatWindow"));
    EXPECT_EQ(GameWindowText()->text(), "<color=orange><b>a: </b></color>1\n<color=orange><b>b: </b></color>2\n");
}

TEST_F(Chat, TheOverlayKeepsTwelveLinesEachForTenSeconds) {
    hud = OnlineCanvasBuilder::BuildGameHud();
    OnlinePlayOverlayChat* overlay = Overlay();
    // Thirteen lines half a second apart take 6.5 seconds, so m0 leaves because of the line limit
    // and not its age.
    for (int i = 0; i < 13; ++i) {
        Arrive("p", "m" + std::to_string(i));
        Engine::Step(0.5f);
    }
    ASSERT_EQ(overlay->Messages.size(), 12u);
    EXPECT_EQ(overlay->Messages.front(), "<color=blue>p</color>: m1") << "the oldest went";
    const float first = overlay->MessagesAddedTime.front();
    // The oldest line left is m1. The loop ends on the step that passes its ten seconds, while m2,
    // half a second younger, still stays, which leaves 11.
    while (Time::time() <= first + 10.0f) {
        ASSERT_EQ(overlay->Messages.size(), 12u) << "not before 10 s have passed";
        Engine::Step(0.1f);
    }
    EXPECT_EQ(overlay->Messages.size(), 11u) << "one leaves in the frame it is older than 10 s";
    // The last line expires about 5.5 seconds after m1; the cap of 200 steps only keeps a failure
    // from looping forever.
    for (int i = 0; i < 200 && !overlay->Messages.empty(); ++i) Engine::Step(0.1f);
    EXPECT_TRUE(overlay->Messages.empty());
    EXPECT_EQ(overlay->MessagesText->text(), "");

    for (int i = 0; i < 11; ++i) Arrive("p", "line" + std::to_string(i));
    Arrive("p", "two\nlines");
    // Eleven lines plus two make 13, so line0 goes. Ten single lines and the two-line message
    // remain: 11 messages, 12 lines.
    EXPECT_EQ(overlay->Messages.size(), 11u) << "eleven lines and two more: the oldest goes, the two-line message counts two";
    std::string text = overlay->MessagesText->text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1, 12);
    // Twelve line breaks make 13 lines, which do not fit even alone, so dropping the oldest goes
    // on until the list is empty.
    Arrive("p", std::string(12, '\n'));
    EXPECT_TRUE(overlay->Messages.empty()) << "a message longer than the overlay drops itself too";
}

}  // namespace
