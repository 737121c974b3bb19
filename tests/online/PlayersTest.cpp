/*
 * Checks how the game turns the peers' messages into remote characters, puts them into seats and
 * compares its list of players with other clients by hash. A test sends an array built by
 * Character from b or c, pumps until the game has handled it, then looks at the object Remote
 * finds, at the seats, or at the answers in a peer's listener. With Players the game is actor 1
 * and master, b is 2 and c is 3; with PlayersAsGuest b is the master as actor 1 and the game is 2.
 * Seat messages name a seat by its GUID, so MakeSeat has to register it first.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "engine/net/NetworkView.h"
#include "engine/net/NetworkViews.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/TextMesh.h"
#include "online/replication/OnlinePlayCarController.h"
#include "online/replication/OnlinePlayCarControllersManager.h"
#include "online/replication/OnlinePlayPlayersManager.h"
#include "engine/net/TransformMotionSync.h"
#include "online/replication/OnlinePlayRemotePlayer.h"
#include "player/characters/CharacterTools.h"
#include "core/util/TextHash.h"
#include "player/characters/CharacterTemplates.h"
#include "tests/online/OnlineRoomFixture.h"

namespace {

using M = OnlinePlayManager;

// Receivers read the array by position, and so do the tests that change or compare single
// elements: actor, model, two view ids, nickname, position, seated or not, seat GUID. The view ids
// come from the actor's own thousand, 2001 and 2002 for actor 2. An empty `seat` makes the seated
// element false.
NetValue Character(int32_t actor, const std::string& model, const Vector3& at, const std::string& seat = "") {
    return NetValue(NetArray{NetValue(actor), model, NetValue(int32_t{actor * 1000 + 1}),
                             NetValue(int32_t{actor * 1000 + 2}), "nick" + std::to_string(actor), at, !seat.empty(),
                             seat});
}

class Players : public OnlineRoom {
protected:
    void SetUp() override {
        // The room comes first: it creates the manager and brings both peers in, which the tests
        // take for granted when they send.
        OnlineRoom::SetUp();
        CharacterTemplates::Register();
        GameObject::Create("Items")->AddComponent<MultiblocksManager>();
        players = GameObject::Create("Players")->AddComponent<OnlinePlayPlayersManager>();
        cars = GameObject::Create("Cars")->AddComponent<OnlinePlayCarControllersManager>();
    }
    GameObject* Remote(int actor) const { return players->GetRemotePlayer(actor); }
    // Makes an item with the given GUID, announces it and then adds the seat component. `guid`
    // must be well formed, because the parsed result is dereferenced unchecked.
    template <class Seat> Seat* MakeSeat(const char* guid) {
        GameObject* go = GameObject::Create("Seat");
        go->transform()->SetPosition({10, 0, 0});
        auto* item = go->AddComponent<MultiBlock>();
        item->GUID = SerializableGuid::FromGuid(*Guid::Parse(guid));
        MultiBlockRefEventArgs reg;
        reg.MultiBlock = item;
        EventBus::DispatchEvent("RegisterMultiblock", reg);
        return go->AddComponent<Seat>();
    }

    OnlinePlayPlayersManager* players = nullptr;
    OnlinePlayCarControllersManager* cars = nullptr;
};

// The two GUIDs differ in their last digit only, so the seats are told apart by the whole text.
constexpr const char* kDriver = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
constexpr const char* kPassenger = "3f2504e0-4f89-11d3-9a0c-0305e82c3302";

TEST_F(Players, ARemotePlayerIsBuiltAndHashedBeforeTheLocalOne) {
    Send(b, M::CreateCharacterEvent, Character(2, "man-construction-worker", {1, 0, 2}));
    Pump();
    GameObject* two = Remote(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->transform()->position(), Vector3(1, 0, 2));
    const auto* capsule = two->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    // Half the height of 1.8, so the capsule's lower end is at the character's origin, on the
    // ground it stands on.
    EXPECT_EQ(capsule->center(), Vector3(0, 0.9f, 0));
    EXPECT_FLOAT_EQ(capsule->height(), 1.8f);
    EXPECT_FLOAT_EQ(capsule->radius(), 0.2f);
    const auto* remote = two->GetComponent<OnlinePlayRemotePlayer>();
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->Nickname, "nick2");
    ASSERT_TRUE(remote->MainNetView);
    // The id sent as element 2 of the array; its thousand matches the owner, actor 2.
    EXPECT_EQ(remote->MainNetView->ViewID(), 2001);
    EXPECT_EQ(remote->MainNetView->OwnerActorNr(), 2);
    EXPECT_TRUE(remote->MotionSync);
    EXPECT_TRUE(remote->Tools);
    const TextMesh* tag = two->GetComponentInChildren<TextMesh>(true);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->text, "nick2");

    const auto [actors, hashes] = players->GetListOfHashes();
    // The order matters, because the hash string below joins the actor numbers as listed.
    EXPECT_EQ(actors, (std::vector<int32_t>{2, 1})) << "remote players first";
    EXPECT_EQ(hashes, (std::vector<int32_t>{TextHash::Of("2"), TextHash::Of("1")}));
    EXPECT_EQ(TextHash::Of("2") ^ TextHash::Of("1"), 29);
    EXPECT_EQ(players->GetHash(), -1823469533);
    // The actors 2 and 1 joined in list order, then the XOR of their text hashes. The XOR is the
    // same in either order, the joined numbers are not.
    EXPECT_EQ(players->HashString, "21: 29");
}

// The game is the master here, so neither peer may describe the other; that the master may is
// checked in PlayersAsGuest.
TEST_F(Players, ACharacterCountsOnlyFromItsPlayerOrTheMasterAndUsesAListedModel) {
    struct Case {
        RawPeer* from;
        NetValue content;
        bool built;
        const char* model;
        const char* why;
    };
    const Case cases[] = {
        {&c, Character(2, "man-construction-worker", {}), false, "", "c may not speak for b"},
        {&b, Character(2, "../../secret", {}), true, "man-construction-worker", "an unlisted model falls back"},
        {&b, Character(3, "man-construction-worker", {}), false, "", "b may not speak for c"},
        {&c, Character(3, "man-construction-worker", {std::numeric_limits<float>::quiet_NaN(), 0, 0}), false, "",
         "a position that is not finite"},
        {&c, NetValue(NetArray{NetValue(int32_t{3}), "x"}), false, "", "too short"},
        {&c, Character(3, "man-construction-worker", {}, "not a guid"), false, "", "a seat that is no GUID"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        // Read without a check, so each row needs an int32 actor as its first element, the one
        // that is too short included.
        const int32_t actor = *k.content.Get<NetArray>()->at(0).Get<int32_t>();
        // Keeps the rows independent of their order: a character left by an earlier row would pass
        // for one built by this row. It is taken out of the manager before it is destroyed, so the
        // manager keeps no reference to a dead object.
        if (GameObject* old = Remote(actor)) {
            players->SetRemotePlayer(actor, nullptr);
            DestroyImmediate(old);
        }
        Send(*k.from, M::CreateCharacterEvent, k.content);
        Pump(2);
        // Ends the test on a mismatch, since the next check dereferences the character.
        ASSERT_EQ(Remote(actor) != nullptr, k.built);
        if (k.built) {
            EXPECT_EQ(Remote(actor)->GetComponent<OnlinePlayRemotePlayer>()->ModelId, k.model);
        }
    }
}

TEST_F(Players, AnotherPlayersViewIdsAreNotTakenOver) {
    // A valid report with only the two view ids replaced: the character itself is still built, and
    // just its views stay without a number.
    NetArray content = *Character(2, "man-construction-worker", {}).Get<NetArray>();
    content[2] = NetValue(int32_t{1001});  // one of ours
    content[3] = NetValue(int32_t{3002});  // one of c's
    Send(b, M::CreateCharacterEvent, NetValue(content));
    Pump();
    ASSERT_NE(Remote(2), nullptr);
    const auto* remote = Remote(2)->GetComponent<OnlinePlayRemotePlayer>();
    EXPECT_EQ(remote->MainNetView->ViewID(), 0) << "not attached: b streams nothing in our name";
    EXPECT_EQ(remote->AnimatorNetView->ViewID(), 0);
    EXPECT_EQ(manager->Views()->Find(1001), nullptr);
}

TEST_F(Players, SeatsCarryTheCharacterAndFreeUpWhenItsPlayerLeaves) {
    DriverSeat* driver = MakeSeat<DriverSeat>(kDriver);
    PassengerSeat* passenger = MakeSeat<PassengerSeat>(kPassenger);
    Send(b, M::CreateCharacterEvent, Character(2, "man-construction-worker", {}));
    Send(c, M::CreateCharacterEvent, Character(3, "man-construction-worker", {}));
    Pump();
    // Taken with both characters standing, to show later that sitting down changes the hash.
    const int32_t standing = players->GetHash();
    Send(b, M::PlayerEnteredSeatEvent, NetValue(std::string(kDriver)));
    Send(c, M::PlayerEnteredSeatEvent, NetValue(std::string(kPassenger)));
    Pump();
    struct Case {
        int actor;
        Component* seat;
        Vector3 local;
    };
    // Both sit 0.1 below the seat's origin and lean by 5 degrees; the driver is 0.1 forward of it,
    // the passenger 0.5.
    for (const Case& k : {Case{2, driver, {0, -0.1f, 0.1f}}, Case{3, passenger, {0, -0.1f, 0.5f}}}) {
        SCOPED_TRACE(k.actor);
        Transform* t = Remote(k.actor)->transform();
        // As a child of the seat the character moves along with it.
        EXPECT_EQ(t->parent(), k.seat->transform());
        EXPECT_EQ(t->localPosition(), k.local);
        EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::Euler(-5, 0, 0)), 0, 1e-3f);
        // Its own position stream is off while it sits, since the seat now decides where it is;
        // leaving the seat turns it on again.
        EXPECT_FALSE(Remote(k.actor)->GetComponent<OnlinePlayRemotePlayer>()->MainNetView->enabled());
        EXPECT_EQ(players->IsPlayerInSeat(k.actor), std::optional<std::string>(k.actor == 2 ? kDriver : kPassenger));
    }
    EXPECT_TRUE(driver->IsBusy);
    EXPECT_EQ(driver->ActorNumber, 2);
    EXPECT_NE(cars->GetController(2), nullptr) << "a driver gets a car controller";
    EXPECT_EQ(cars->GetController(3), nullptr);
    EXPECT_NE(players->GetHash(), standing);

    // c still sits in the passenger seat and now names the seat b holds.
    Send(c, M::PlayerEnteredSeatEvent, NetValue(std::string(kDriver)));
    Pump();
    EXPECT_EQ(driver->ActorNumber, 2) << "a busy seat is not taken over";

    Send(b, M::PlayerLeavedSeatEvent, NetValue(std::string(kDriver)));
    Pump();
    EXPECT_FALSE(driver->IsBusy);
    EXPECT_EQ(Remote(2)->transform()->parent(), nullptr);
    EXPECT_TRUE(Remote(2)->GetComponent<OnlinePlayRemotePlayer>()->MainNetView->enabled());
    EXPECT_EQ(cars->GetController(2), nullptr);
    EXPECT_FALSE(players->IsPlayerInSeat(2));

    // Taken before c leaves: Remote(3) being null only shows that the manager dropped the
    // character, while this reference shows whether the object itself is gone.
    Ref<GameObject> three = Remote(3);
    // c goes without a message about its seat, so the game has to free the seat on its own.
    c.client.LeaveRoom();
    Pump();
    EXPECT_FALSE(passenger->IsBusy) << "the seat is free for the others";
    EXPECT_FALSE(players->IsPlayerInSeat(3));
    EXPECT_EQ(Remote(3), nullptr);
    EXPECT_FALSE(three) << "the character goes with its player";
}

TEST_F(Players, ACharacterReportCorrectsTheSeatItsPlayerIsRecordedIn) {
    DriverSeat* x = MakeSeat<DriverSeat>(kDriver);
    PassengerSeat* y = MakeSeat<PassengerSeat>(kPassenger);
    // The first report names a seat, but it only creates the character; a seat is compared once
    // the player is known.
    Send(b, M::CreateCharacterEvent, Character(2, "man-construction-worker", {4, 0, 4}, kDriver));
    Pump();
    ASSERT_NE(Remote(2), nullptr);
    EXPECT_EQ(Remote(2)->transform()->parent(), nullptr) << "a new player stands where it was reported";
    EXPECT_EQ(Remote(2)->transform()->position(), Vector3(4, 0, 4));
    EXPECT_FALSE(x->IsBusy);
    // The same content again, now for a known player recorded in no seat, so the difference puts
    // it into the seat.
    Send(b, M::CreateCharacterEvent, Character(2, "man-construction-worker", {4, 0, 4}, kDriver));
    Pump();
    EXPECT_EQ(Remote(2)->transform()->parent(), x->transform()) << "the next report seats it";
    EXPECT_NE(cars->GetController(2), nullptr);

    // Names a different seat than the recorded one. The old seat must be freed and its car
    // controller removed, since the new one is a passenger seat.
    Send(b, M::CreateCharacterEvent, Character(2, "man-construction-worker", {}, kPassenger));
    Pump();
    EXPECT_FALSE(x->IsBusy) << "it leaves X";
    EXPECT_EQ(cars->GetController(2), nullptr);
    EXPECT_TRUE(y->IsBusy) << "and takes Y";
    EXPECT_EQ(Remote(2)->transform()->parent(), y->transform());
    // A repeated report must not make the player leave and enter again; the seat is busy, but with
    // this very player.
    Send(b, M::CreateCharacterEvent, Character(2, "man-construction-worker", {}, kPassenger));
    Pump();
    EXPECT_EQ(Remote(2)->transform()->parent(), y->transform()) << "reported in Y again, nothing changes";
    EXPECT_EQ(players->IsPlayerInSeat(2), std::optional<std::string>(kPassenger));

    // No seat is given, so the seated element is false and the recorded seat is given up.
    Send(b, M::CreateCharacterEvent, Character(2, "man-construction-worker", {}));
    Pump();
    EXPECT_FALSE(y->IsBusy) << "reported standing, it stands up";
    EXPECT_EQ(Remote(2)->transform()->parent(), nullptr);
}

TEST_F(Players, TheMasterAnswersTheCharacterCheckAndDescribesAPlayer) {
    Send(b, M::CreateCharacterEvent, Character(2, "man-construction-worker", {1, 2, 3}));
    Pump();
    b.listener.events.clear();
    // b's report went to c as well and has the same code as the answers counted below, so both
    // lists start empty.
    c.listener.events.clear();
    Send(b, M::ClientAsksForCharactersHashesEvent, NetValue(NetArray{}), SendMode::Reliable, ReceiverGroup::MasterClient);
    Send(b, M::ClientAsksMasterForCharacterInfoEvent, NetValue(NetArray{NetValue(int32_t{2})}), SendMode::Reliable,
         ReceiverGroup::MasterClient);
    // Nobody in the room has number 9, so this request must stay without an answer.
    Send(b, M::ClientAsksMasterForCharacterInfoEvent, NetValue(NetArray{NetValue(int32_t{9})}), SendMode::Reliable,
         ReceiverGroup::MasterClient);
    Pump();
    EXPECT_EQ(Count(c, M::MasterSendCharactersHashesEvent), 0) << "to the asking actor only";
    std::vector<NetArray> answers;
    NetArray hashes;
    for (const NetEvent& e : b.listener.events) {
        if (e.Code == M::MasterSendCharactersHashesEvent) hashes = *e.CustomData.Get<NetArray>();
        if (e.Code == M::CreateCharacterEvent) answers.push_back(*e.CustomData.Get<NetArray>());
    }
    // Two lists of equal length, actors and hashes, matched by index.
    ASSERT_EQ(hashes.size(), 2u);
    EXPECT_EQ(hashes[0], NetValue(NetIntArray{2, 1}));
    EXPECT_EQ(hashes[1], NetValue(NetIntArray{TextHash::Of("2"), TextHash::Of("1")}));
    ASSERT_EQ(answers.size(), 1u) << "nobody to describe for actor 9";
    // The answer has the layout that Character builds: element 2 is the view id, 5 the position, 6
    // whether it sits.
    EXPECT_EQ(answers[0][0], NetValue(int32_t{2}));
    EXPECT_EQ(answers[0][2], NetValue(int32_t{2001}));
    EXPECT_EQ(answers[0][5], NetValue(Vector3(1, 2, 3)));
    EXPECT_EQ(answers[0][6], NetValue(false));
}

// The game as a guest (actor 2) of b's room.
class PlayersAsGuest : public Players {
protected:
    // The room's SetUp asks this: on false, b creates the room and becomes actor 1, and the game
    // joins as actor 2.
    bool GameHosts() const override { return false; }
};

TEST_F(PlayersAsGuest, AMissingCharacterIsAskedForAndRebuilt) {
    ASSERT_EQ(manager->LocalActorNumber(), 2);
    // Lists actors 1 and 3 with correct hashes. The game has built neither character, so both
    // count as missing.
    const NetValue listing(NetArray{NetValue(NetIntArray{1, 3}), NetValue(NetIntArray{TextHash::Of("1"), TextHash::Of("3")})});
    Send(c, M::MasterSendCharactersHashesEvent, listing);
    Pump();
    // Requests go to the master, so b's listener is where one would show up.
    EXPECT_EQ(Count(b, M::ClientAsksMasterForCharacterInfoEvent), 0) << "only the master's list counts";

    Send(b, M::MasterSendCharactersHashesEvent, listing);
    Pump();
    std::vector<NetValue> asked;
    for (const NetEvent& e : b.listener.events)
        if (e.Code == M::ClientAsksMasterForCharacterInfoEvent) asked.push_back(e.CustomData);
    // One request for each missing actor, in the order of the list.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], NetValue(NetArray{NetValue(int32_t{1})}));
    EXPECT_EQ(asked[1], NetValue(NetArray{NetValue(int32_t{3})}));

    Send(b, M::CreateCharacterEvent, Character(3, "man-construction-worker", {5, 0, 5}));
    Pump();
    ASSERT_NE(Remote(3), nullptr) << "the master may describe any player";
    // The remote player comes before the local one again, here 3 and then 2.
    EXPECT_EQ(players->GetListOfHashes().first, (std::vector<int32_t>{3, 2}));
}

}  // namespace
