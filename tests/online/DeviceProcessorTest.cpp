/*
 * Builds real device items, registers them by GUID and hands numbered network events to an offline
 * manager, then reads the devices to see what was applied, clamped or ignored. An event finds its
 * device through the GUID in its content, so an item has to be registered before an event can
 * reach it. Many tests keep one device through a list of events, so a refused event must leave the
 * result of the one before it. Hammer hits also depend on who is master and who owns the group,
 * and lifted objects on the engine's clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "blocks/engines/JetEngine.h"
#include "blocks/guns/Cannon.h"
#include "blocks/lights/FlashLights.h"
#include "blocks/shield/Shield.h"
#include "blocks/sign/Sign.h"
#include "blocks/sign/SpeechBlock.h"
#include "blocks/sensor/Sensor.h"
#include "blocks/switches/ButtonEmissionPainter.h"
#include "blocks/switches/PushButton.h"
#include "core/MultiblocksManager.h"
#include "core/components/DriverSeat.h"
#include "online/replication/OnlinePlayPlayersManager.h"
#include "core/OnlineHooks.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/LiftedObjectsArgs.h"
#include "core/events/MultiBlockEventArgs.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "core/paint/Paintable.h"
#include "engine/platform/Application.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/replication/OnlineReplication.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "tests/blocks/DeviceScene.h"
#include "tests/online/FileOnline.h"

namespace {

// The GUID that Registered uses by default, so one item in a test can have it. Further items get
// GUIDs that differ in the first digit.
constexpr const char* kGuid = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";

// Items from the real templates, registered by GUID, and a manager (offline client) whose
// processors receive events by hand.
class DeviceProcessors : public DeviceScene {
protected:
    // Registrations, hooks and the log switch are static and outlive a test, so they are set up
    // afresh here. The managers are made before any item, because Registered announces items
    // through an event that needs its listener in place.
    void SetUp() override {
        DeviceScene::SetUp();
        Debug::SetStderrEnabled(false);
        OnlinePlayManager::ClearRegistrations();
        OnlineReplication::Register();
        GameObject::Create("Items")->AddComponent<MultiblocksManager>();
        GameObject::Create("Roots")->AddComponent<OnlinePlayRootsManager>();
        manager = GameObject::Create("OnlinePlayManager")->AddComponent<OnlinePlayManager>();
        // Actor 1 is the local player and the master. Events in the tests come from actors 2 and
        // 3, so they count as a peer's.
        manager->SetLocalActor(1, true);
        groups = GameObject::Create("Groups")->AddComponent<GroupsManager>();
        OnlineHooks::LocalActorNumber = [this]() -> std::optional<int32_t> { return manager->LocalActorNumber(); };
        // An unknown group id gives nullopt, which is different from a group that has some other
        // owner.
        OnlineHooks::GetGroup = [this](int32_t id) -> std::optional<OnlineHooks::Group> {
            const OnlineRootGroup* g = groups->GetGroup(id);
            if (!g) return std::nullopt;
            return OnlineHooks::Group{g->GetOwnerActor(), g->NotSynced};
        };
        root = MakeRoot();
    }
    void TearDown() override {
        // Both hooks captured this fixture, so they are cleared before the scene and its managers
        // go.
        OnlineHooks::LocalActorNumber = nullptr;
        OnlineHooks::GetGroup = nullptr;
        Debug::SetStderrEnabled(true);
        DeviceScene::TearDown();
    }
    // Places an item and files it by hand. The GUID is set before the dispatch because the event
    // carries just the item, and the registry can learn the GUID from nothing else. The text must
    // parse, as the result is dereferenced.
    GameObject* Registered(ItemType type, const char* guid = kGuid, Point at = {}) {
        GameObject* go = Place(*root, type, at);
        auto* item = go->GetComponent<MultiBlock>();
        item->GUID = *Guid::Parse(guid);
        MultiBlockRefEventArgs reg;
        reg.MultiBlock = item;
        EventBus::DispatchEvent("RegisterMultiblock", reg);
        return go;
    }
    // The Root online, in group 3 owned by `owner`.
    OnlinePlayRoot* Online(int32_t id, int32_t owner) {
        OnlinePlayRoot* online = root->gameObject()->AddComponent<OnlinePlayRoot>();
        online->Id = id;
        online->GroupId = -1;
        FileOnline(*online, *root, 3, owner, *groups);
        return online;
    }

    // The objects belong to the scene, so the fixture keeps plain pointers and deletes none of
    // them.
    OnlinePlayManager* manager = nullptr;
    GroupsManager* groups = nullptr;
    Root* root = nullptr;
};

TEST_F(DeviceProcessors, SensorEventsAreCheckedAndClampedIntoThePopupRange) {
    Sensor* sensor = DeviceOf<Sensor>(*Registered(ItemType::Sensor));
    // Each case lists the sensor's whole state after its event, so a change to a value the event
    // should not touch fails as well.
    struct Case {
        uint8_t code;
        NetValue content;
        int32_t rayLength;
        bool switchMode;
        bool on;
    };
    // Ray length is kept within 1 to 20: 7 stays, 5000 becomes 20 and -3 becomes 1. The refused
    // rows that follow expect that 1 again. Code 14 switches the sensor and leaves its ray length
    // and mode alone.
    const Case cases[] = {
        {15, NetValue(NetArray{kGuid, int32_t{7}, true}), 7, true, false},
        {15, NetValue(NetArray{kGuid, int32_t{5000}, false}), 20, false, false},
        {15, NetValue(NetArray{kGuid, int32_t{-3}, false}), 1, false, false},
        {15, NetValue(NetArray{kGuid, 2.5f, true}), 1, false, false},                      // wrong type
        {15, NetValue(NetArray{"3F2504E0-not-a-guid", int32_t{9}, true}), 1, false, false},  // bad GUID
        {15, NetValue(NetArray{kGuid, int32_t{9}}), 1, false, false},                       // too short
        {14, NetValue(NetArray{kGuid, true}), 1, false, true},
        {14, NetValue(true), 1, false, true},                                                // not an array
        {14, NetValue(NetArray{"4f2504e0-4f89-11d3-9a0c-0305e82c3301", false}), 1, false, true},  // no item
    };
    for (const Case& c : cases) {
        manager->Receive(c.code, 2, c.content);
        EXPECT_EQ(sensor->RayLength, c.rayLength);
        EXPECT_EQ(sensor->SwitchMode, c.switchMode);
        EXPECT_EQ(sensor->IsOn(), c.on);
    }
}

// Numbers out of range are treated in two ways: a thrust is pulled to its limit and applied, while
// a paint index is refused, since clamping it would paint the wrong part.
TEST_F(DeviceProcessors, ThrustIsClampedAndPaintIndicesAreChecked) {
    JetEngine* jet = DeviceOf<JetEngine>(*Registered(ItemType::Thruster));
    // One million comes out as 20, the upper limit, and the 12 sent next lies inside the range and
    // is kept.
    manager->Receive(19, 2, NetValue(NetArray{kGuid, int32_t{1000000}}));
    EXPECT_EQ(jet->MaxForce(), 20.0f);
    manager->Receive(19, 2, NetValue(NetArray{kGuid, int32_t{12}}));
    EXPECT_EQ(jet->MaxForce(), 12.0f);

    constexpr const char* kBlock = "5f2504e0-4f89-11d3-9a0c-0305e82c3301";
    auto* item = Registered(ItemType::Switch, kBlock, Point{0, 5, 0})->GetComponent<MultiBlock>();
    ASSERT_FALSE(item->Paintables.empty());
    Paintable* first = item->Paintables[0].get();
    // The size is the first index past the end, so this and -1 test both edges of the list.
    const int32_t past = static_cast<int32_t>(item->Paintables.size());
    // The refused events carry red in some form, and the part starts out white, so any of them
    // being applied to it would show.
    manager->Receive(24, 2, NetValue(NetArray{uint8_t{0}, kBlock, past, Vector3(1, 0, 0)}));
    manager->Receive(24, 2, NetValue(NetArray{uint8_t{0}, kBlock, int32_t{-1}, Vector3(1, 0, 0)}));
    manager->Receive(24, 2,
                     NetValue(NetArray{uint8_t{0}, kBlock, int32_t{0},
                                       Vector3(std::numeric_limits<float>::infinity(), 0, 0)}));
    EXPECT_EQ(first->Color, Color::white) << "out of range and non-finite colours paint nothing";
    // The colour travels as three numbers without alpha, which is why the result is expected with
    // alpha 1.
    manager->Receive(24, 2, NetValue(NetArray{uint8_t{0}, kBlock, int32_t{0}, Vector3(0, 0.5f, 1)}));
    EXPECT_EQ(first->Color, Color(0, 0.5f, 1, 1)) << "applied opaque";
    // There is nothing to compare here: the event must simply return without touching an item.
    manager->Receive(24, 2, NetValue(NetArray{uint8_t{9}, kGuid}));  // an unknown kind: nothing
}

// One code serves several kinds of paint, chosen by the first element. In this table 3 is the
// lights' colour, 5 the button's glow and 1 a bearing named by cell and side.
TEST_F(DeviceProcessors, FlashLightsAndButtonGlowTakeTheirPaintAndOtherItemsIgnoreIt) {
    constexpr const char* kLights = "8f2504e0-4f89-11d3-9a0c-0305e82c3301";
    constexpr const char* kButton = "9f2504e0-4f89-11d3-9a0c-0305e82c3301";
    FlashLights* lights = DeviceOf<FlashLights>(*Registered(ItemType::FlashLights, kLights, Point{0, 3, 0}));
    PushButton* button = DeviceOf<PushButton>(*Registered(ItemType::PushButton, kButton, Point{0, 6, 0}));
    ASSERT_TRUE(lights && button);
    // The glow needs this painter, so its absence would make the checks on kind 5 meaningless.
    ASSERT_NE(button->gameObject()->GetComponentInChildren<ButtonEmissionPainter>(true), nullptr);
    auto* lightsItem = lights->GetComponentInParent<MultiBlock>(true);
    // Taken before any paint, to be compared after the whole table has run.
    const int32_t lightsHash = lightsItem->GetHash();
    // Both colours are checked after each row, so paint that lands on the wrong device is caught
    // too.
    struct Case {
        NetValue content;
        Color lights, glow;
    };
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1), white = Color::white;
    // The lights turn red in the first row and stay red; the glow is white until the first row of
    // kind 5 makes it blue. Sides run from 0 to 5, so side 2 is valid but has no bearing here,
    // while 6 is no side at all.
    const Case cases[] = {
        {NetValue(NetArray{uint8_t{3}, kLights, Vector3(1, 0, 0)}), red, white},
        {NetValue(NetArray{uint8_t{3}, kButton, Vector3(0, 1, 0)}), red, white},  // no lights on a button
        {NetValue(NetArray{uint8_t{3}, kLights}), red, white},                     // no colour
        {NetValue(NetArray{uint8_t{3}, kLights, Vector3(std::nanf(""), 0, 0)}), red, white},
        {NetValue(NetArray{uint8_t{5}, kButton, Vector3(0, 0, 1)}), red, blue},
        {NetValue(NetArray{uint8_t{5}, kLights, Vector3(0, 1, 0)}), red, blue},  // no glow on the lights
        {NetValue(NetArray{uint8_t{5}, kButton, "blue"}), red, blue},
        {NetValue(NetArray{uint8_t{1}, kButton, int32_t{0}, int32_t{2}, Vector3(0, 1, 0)}), red, blue},  // no bearing
        {NetValue(NetArray{uint8_t{1}, kButton, int32_t{0}, int32_t{6}, Vector3(0, 1, 0)}), red, blue},  // no side 6
    };
    for (const Case& c : cases) {
        manager->Receive(24, 2, c.content);
        EXPECT_EQ(lights->Color(), c.lights);
        EXPECT_EQ(button->EmissionOnColor, c.glow);
    }
    EXPECT_NE(lightsItem->GetHash(), lightsHash) << "the painted colour counts in the item's hash again";
}

// A pushed button has to be let go by its peer as well, so both values are sent before the item is
// taken out of the registry.
TEST_F(DeviceProcessors, PushButtonsFollowTheirPeerUntilDeleted) {
    GameObject* go = Registered(ItemType::PushButton);
    PushButton* button = DeviceOf<PushButton>(*go);
    manager->Receive(13, 2, NetValue(NetArray{kGuid, true}));
    EXPECT_TRUE(button->IsOn());
    manager->Receive(13, 2, NetValue(NetArray{kGuid, false}));
    EXPECT_FALSE(button->IsOn());
    MultiBlockEventArgs gone;
    gone.MultiblockGuid = kGuid;
    // This removes the item from the registry and leaves the object in the scene, so `button` can
    // still be read below.
    EventBus::DispatchEvent("UnregisterMultiblock", gone);
    // The GUID no longer finds an item, so the event has nothing to switch on.
    manager->Receive(13, 2, NetValue(NetArray{kGuid, true}));  // the item was deleted meanwhile
    EXPECT_FALSE(button->IsOn());
}

// Being seated is recorded in two places, on the seat and in the players registry, and leaving has
// to clear both.
TEST_F(DeviceProcessors, ASeatIsLeftOnlyByThePlayerWhoSitsInIt) {
    OnlinePlayPlayersManager* players = GameObject::Create("Players")->AddComponent<OnlinePlayPlayersManager>();
    DriverSeat* seat = DeviceOf<DriverSeat>(*Registered(ItemType::DriverSeat));
    ASSERT_NE(seat, nullptr);
    // The seat is filled by hand, with actor 2 written to the seat and to the registry, so that
    // the two agree before the first event.
    seat->IsBusy = true;
    seat->ActorNumber = 2;
    players->SetPlayerSeat(2, kGuid);
    int left = 0;
    // The subscription must stay in scope as long as events are counted, and the listener writes
    // to the local counter.
    Subscription s = EventBus::AddListener("RemotePlayerLeftSeat", [&](const EventArgs&) { ++left; });
    // The GUID is right but the sender is not the one seated, so actor 3 cannot empty actor 2's
    // seat.
    manager->Receive(11, 3, NetValue(std::string(kGuid)));  // actor 3 sits elsewhere
    manager->Receive(11, 2, NetValue(std::string("not-a-guid")));
    manager->Receive(11, 2, NetValue(NetArray{kGuid}));  // not a text
    EXPECT_TRUE(seat->IsBusy);
    EXPECT_EQ(left, 0);
    // This content is the bare GUID text and not an array. One good event frees the seat, raises
    // the event once and clears the registry entry.
    manager->Receive(11, 2, NetValue(std::string(kGuid)));
    EXPECT_FALSE(seat->IsBusy);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(players->IsPlayerInSeat(2), std::nullopt) << "stood up in the players registry";
}

TEST_F(DeviceProcessors, SignsSpeechAndShieldsTakeCappedTextsAndClampedNumbers) {
    Sign* sign = DeviceOf<Sign>(*Registered(ItemType::Sign));
    const Color before = sign->TextColor;
    // Each part is judged for itself: 5000 characters are cut to 1000, the first colour is ignored
    // and the second becomes opaque green.
    manager->Receive(17, 2, NetValue(NetArray{kGuid, std::string(5000, 'x'), "not a colour", "#00FF00"}));
    EXPECT_EQ(sign->Text.size(), 1000u) << "capped";
    EXPECT_EQ(sign->TextColor, before) << "a colour that does not parse keeps the old one; the text still applies";
    EXPECT_EQ(sign->BackgroundColor, Color(0, 1, 0, 1));

    constexpr const char* kSpeech = "6f2504e0-4f89-11d3-9a0c-0305e82c3301";
    SpeechBlock* speech = DeviceOf<SpeechBlock>(*Registered(ItemType::SpeechBlock, kSpeech, Point{0, 4, 0}));
    // 1 << 30 is far above the frequency's upper limit and comes out as 400; voice -7 is below its
    // lower limit and comes out as 0.
    manager->Receive(57, 2, NetValue(NetArray{kSpeech, int32_t{1 << 30}, int32_t{-7}, "hello"}));
    EXPECT_EQ(speech->BaseFrequency, 400);
    EXPECT_EQ(speech->Voice, 0);
    EXPECT_EQ(speech->Text, "hello");

    constexpr const char* kShield = "7f2504e0-4f89-11d3-9a0c-0305e82c3301";
    Shield* shield = DeviceOf<Shield>(*Registered(ItemType::Shield, kShield, Point{0, 8, 0}));
    // The size has an upper limit of 10, so 99 is applied as 10 and not refused.
    manager->Receive(54, 2, NetValue(NetArray{kShield, int32_t{99}}));
    EXPECT_EQ(shield->Size(), 10);
    manager->Receive(44, 2, NetValue(NetArray{kShield}));  // a cannon event for a block without a cannon
}

// The delay counts from each event's own arrival. The first comes at 0 and is due at 0.1 s, the
// second comes at 0.05 and is due at 0.15.
TEST_F(DeviceProcessors, LiftedRootsArePassedOnATenthOfASecondAfterArrivalInOrder) {
    std::vector<std::pair<std::string, int>> got;
    Subscription s = EventBus::AddListener("RemotePlayerLiftedObject", [&](const EventArgs& e) {
        const auto* a = e.As<LiftedObjectsArgs>();
        got.emplace_back(a->RootGuids.at(0), a->Actor);
    });
    // Just the sender's number and the GUIDs are kept until the delay is over; nothing has been
    // passed on when Receive returns.
    manager->Receive(35, 2, NetValue(NetArray{NetStringArray{kGuid}}));
    Engine::Step(0.05f);
    manager->Receive(35, 3, NetValue(NetArray{NetStringArray{"4f2504e0-4f89-11d3-9a0c-0305e82c3301"}}));
    manager->Receive(35, 3, NetValue(NetArray{NetStringArray{"nope"}}));  // dropped
    EXPECT_TRUE(got.empty());
    // The clock is now at 0.11 s, past the first deadline and short of the second.
    Engine::Step(0.06f);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].second, 2);
    // At 0.17 s the second is due as well. The total of two also shows that the event with the bad
    // GUID was not queued.
    Engine::Step(0.06f);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].second, 3);
}

TEST_F(DeviceProcessors, AHammerHitActsOnlyOnTheMastersOwnBodyAndNoHarderThanAHammer) {
    // The mass sets the cap. For 8 it is 8 to the power 0.8, about 5.28, times 1000, so roughly
    // 5278.
    root->Rigidbody->SetMass(8);
    OnlinePlayRoot* online = Online(5, 1);
    // The group's owner is actor 1, the local player. Without that the hits below would be ignored
    // for another reason.
    ASSERT_TRUE(online->IsMine());
    const Vector3 at = root->transform()->position();
    // Velocity is zeroed first so that hits do not add up, and one step turns the force into the
    // speed that is returned.
    auto hit = [&](int32_t id, const Vector3& force) {
        root->Rigidbody->SetVelocity({});
        manager->Receive(65, 2, NetValue(NetArray{id, force, at}));
        Steps(1);
        return root->Rigidbody->velocity().magnitude();
    };
    EXPECT_EQ(hit(6, {1e6f, 0, 0}), 0.0f) << "no such Root";
    EXPECT_EQ(hit(5, {std::numeric_limits<float>::quiet_NaN(), 0, 0}), 0.0f);
    // A billion is cut to about 5278, so its speed must match that of the next hit, which sends
    // exactly the cap.
    const float capped = hit(5, {1e9f, 0, 0});
    const float hammer = hit(5, {std::pow(8.0f, 0.8f) * 1000, 0, 0});
    EXPECT_GT(hammer, 0.0f);
    EXPECT_NEAR(capped, hammer, hammer * 1e-3f) << "clamped to a hammer's hit";
    manager->SetLocalActor(1, false);
    EXPECT_EQ(hit(5, {100, 0, 0}), 0.0f) << "a client that is not the master ignores it";
    // Master again, so that the last refusal can come from the change of owner alone.
    manager->SetLocalActor(1, true);
    // Group 3 now belongs to actor 2. Being master is not enough when another player owns the
    // body.
    groups->SetOwner(3, 2);
    EXPECT_EQ(hit(5, {100, 0, 0}), 0.0f) << "another player simulates it";
}

}  // namespace

namespace {

// SetUp makes the Root without an OnlinePlayRoot and this test adds none, so there is no online
// group to split.
TEST_F(DeviceProcessors, DividingABodyWithoutAnOnlineRootChangesNothing) {
    // The counter is compared as well as the groups, because an id could be used up without a
    // group being stored.
    const int32_t next = GroupsManager::GroupID;
    const size_t before = groups->GetGroups().size();
    groups->Divide(*root->Rigidbody);
    EXPECT_EQ(GroupsManager::GroupID, next);
    EXPECT_EQ(groups->GetGroups().size(), before) << "no group is made";
}

}  // namespace

namespace {

// Code 44 plays a peer's shot here: the muzzle effect of the named block's cannon. A block that is
// no cannon, a GUID naming no block and a bad shape each log their line and show nothing.
TEST_F(DeviceProcessors, ACannonShotShowsOnlyOnACannonAndSaysWhyNot) {
    Cannon* cannon = DeviceOf<Cannon>(*Registered(ItemType::Cannon));
    ASSERT_TRUE(cannon);
    // The checks below read whether this effect is active, so it has to exist first.
    ASSERT_TRUE(cannon->MuzzleEffect.get());
    constexpr const char* kShield = "7f2504e0-4f89-11d3-9a0c-0305e82c3301";
    Registered(ItemType::Shield, kShield, Point{0, 8, 0});
    std::vector<std::string> log;
    // The callback writes to `log`, which is declared before the token and therefore outlives it.
    CallbackToken token = Application::AddLogCallback(
        [&](const std::string& message, const std::string&, LogType) { log.push_back(message); });
    struct Case {
        const char* name;
        NetValue content;
        const char* line;
        bool shows;
    };
    // The expected line is matched as a part of the message, so the empty array's shorter text
    // leaves the reason open. The two rows that carry a GUID without a cannon to show differ in
    // whether the block itself was found.
    const Case cases[] = {
        {"the cannon", NetValue(NetArray{kGuid}), "call cannon effects", true},
        {"a block without a cannon", NetValue(NetArray{kShield}), "cannon not found script", false},
        {"no such block", NetValue(NetArray{"8f2504e0-4f89-11d3-9a0c-0305e82c3301"}), "cannon mb not found", false},
        {"not a GUID", NetValue(NetArray{"cannon"}), "event 44 dropped: bad GUID", false},
        {"not an array", NetValue(std::string(kGuid)), "event 44 dropped: bad not an array", false},
        {"empty", NetValue(NetArray{}), "event 44 dropped", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switched off before each event, so an effect left on by the first row cannot count for a
        // later one.
        cannon->MuzzleEffect->SetActive(false);
        log.clear();
        manager->Receive(44, 2, c.content);
        EXPECT_EQ(cannon->MuzzleEffect->activeSelf(), c.shows);
        // Exactly one line is wanted for each event, and the assertion also guards the access to
        // log[0].
        ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
        EXPECT_NE(log[0].find(c.line), std::string::npos) << log[0];
    }
}

}  // namespace
