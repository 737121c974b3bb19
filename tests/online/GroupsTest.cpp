// Online Roots and their groups: ids from the actor's range, the group hash and its check, the
// online Root's set-up, the hammer and seat take-overs, and the master's groups table (72).
#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"
#include "core/events/ForceEventArgs.h"
#include "core/events/SeatEventArgs.h"
#include "engine/physics/ConfigurableJoint.h"
#include "online/replication/OnlinePlayMotionSync.h"
#include "core/util/TextHash.h"
#include "tests/online/ReplicationHub.h"

namespace {

// The game itself is the master here, actor 1 in the ownership checks below, while m and the other
// clients are guests that record what it announces.
class GroupsAsMaster : public ReplicationHub {
protected:
    void SetUp() override {
        StartAsMaster();
        manager->ChangeState(OnlinePlayState::GameStarted, EventArgs::None());
    }
};

// The game is actor 3: the master m is 1, b is 2.
class GroupsAsClient : public ReplicationHub {
protected:
    // Ids and owners in these tests are written out as numbers, so the actor number is asserted
    // first: if the game were not actor 3, values such as 300000 would mean something else. A
    // fatal failure here keeps the test body from running.
    void SetUp() override {
        StartAsClient(1);
        ASSERT_EQ(manager->LocalActorNumber(), 3);
        manager->ChangeState(OnlinePlayState::GameStarted, EventArgs::None());
    }
};

// Hits `root`'s body with the hammer as the tool reports it.
void Hammer(Root* root, Vector3 force = {100, 0, 0}) {
    // The default force points along +x, which is why the push is later looked for in
    // velocity().x. The event only reports the hit; whether the body is taken, pushed or left
    // alone is decided by whoever handles it.
    ForceEventArgs hit;
    hit.Rigidbody = root->Rigidbody.get();
    hit.Force = force;
    hit.Point = root->transform()->position();
    EventBus::DispatchEvent("HammerHitRigidbody", hit);
}

// The joint is given no connected body, and that is what makes the Root count as fixed to the
// world in the hammer tests.
void FixToWorld(Root* root) { root->gameObject()->AddComponent<ConfigurableJoint>(); }

// Ids come from a range of 100000 per actor: actor 3 starts at 3 * 100000 = 300000. The group id
// is drawn by the caller with a post-increment, so the event carries the value before the counter
// moves on, while the Root's own id is given during the event. Both counters start at the same
// number, hence Id and GroupId are equal for the first Root.
TEST_F(GroupsAsClient, TheFirstRootOfActorThreeAndItsGroupAre300000) {
    NewRootCreatedEventArgs made;
    made.RootObject = GameObject::Create("Built");
    made.RootObject->AddComponent<Root>();
    made.GroupId = GroupsManager::GroupID++;
    made.OwnerActor = 3;
    EventBus::DispatchEvent("OnNewRootCreated", made);
    const OnlinePlayRoot* online = made.RootObject->GetComponent<OnlinePlayRoot>();
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(online->Id, 300000);
    EXPECT_EQ(online->GroupId, 300000);
    EXPECT_EQ(roots->GetRoot(300000), online);
    EXPECT_EQ(groups->GetGroup(300000)->GetOwnerActor(), 3);
    EXPECT_TRUE(groups->GetGroup(300000)->IsLocalOwner());
}

// Only the master takes a leaver's groups over (and announces it); here they wait for its code 9.
TEST_F(GroupsAsClient, OnANonMasterALeaversGroupsAreNotTakenOver) {
    // One group belongs to the actor about to leave and one to the game, so the check covers both
    // the leaver's group and an unrelated one.
    OnlineRoot(200001, 200000, 2);
    OnlineRoot(300001, 300000, 3);
    b.client.Disconnect();
    Pump();
    const struct {
        int32_t group, owner;
    } cases[] = {{200000, 2}, {300000, 3}};
    for (const auto& c : cases) EXPECT_EQ(groups->GetGroup(c.group)->GetOwnerActor(), c.owner) << c.group;
    EXPECT_TRUE(Got(m, OnlinePlayManager::TakeOwnershipEvent).empty()) << "nothing announced";
}

// The hashed text is "owner: ", the owner's number, then the ids of the group's Roots in ascending
// order with no separator. Roots 9 and 5 are filed in that order under owner 7, yet the text is
// "owner: 759". Ids 11 and 12 are in group 31 but no such Root exists here, so they leave no trace
// and the text stays "owner: 3".
TEST_F(GroupsAsClient, TheGroupHashCoversTheOwnerAndTheRootsPresentHere) {
    OnlineRoot(9, 20, 7);
    OnlineRoot(5, 20, 7);
    struct Case {
        int32_t group;
        int32_t owner;
        std::vector<int32_t> unknownIds;
        const char* text;
        int32_t hash;
    };
    const Case cases[] = {
        {30, 7100200, {}, "owner: 7100200", -1724503505},
        {31, 3, {11, 12}, "owner: 3", -2093903380},
        {20, 7, {}, "owner: 759", TextHash::Of("owner: 759")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OnlineRootGroup& group = groups->EnsureGroup(c.group);
        // Group 20 already exists with owner 7 from the Roots filed above, and EnsureGroup hands
        // it back unchanged. Groups 30 and 31 are created by the call and start with owner -1.
        EXPECT_EQ(group.GetOwnerActor(), c.group == 20 ? 7 : -1) << "unknown until set";
        for (int32_t id : c.unknownIds) group.AddRoot(id);
        group.SetOwnerActor(c.owner);
        EXPECT_EQ(group.ComputeHash(), c.hash);
        EXPECT_EQ(group.HashText, c.text);
    }
}

// A group is out of sync for either of two reasons, and each is tried alone: first a Root whose
// received hash differs while the group hash matches, then a group hash that differs while the
// Root's matches.
TEST_F(GroupsAsClient, AStaleReceivedHashShowsTheEffectAndAFreshOneDropsIt) {
    Root* root = OnlineRoot(5, 20, 1);
    Item(root, {0, 0, 0});
    OnlineRootGroup* group = groups->GetGroup(20);
    group->MasterHash = group->ComputeHash();
    root->OnlinePlayRoot->ReceivedHash = root->GetHash() + 1;
    ASSERT_TRUE(group->IsGroupHashGood());
    group->RestartHashCheck();
    // The check reports one second after its start: at 0.9 s nothing has changed, at 1.1 s the
    // flag and the effect are there.
    Wait(0.9f);
    EXPECT_FALSE(group->NotSynced) << "a second later";
    Wait(0.2f);
    EXPECT_TRUE(group->NotSynced);
    EXPECT_TRUE(root->MeshCombiner->NotSyncedEffectShown);
    root->OnlinePlayRoot->ReceivedHash = root->GetHash();
    group->RestartHashCheck();
    group->RestartHashCheck();  // a running check is replaced
    Wait(1.1f);
    EXPECT_FALSE(group->NotSynced);
    EXPECT_FALSE(root->MeshCombiner->NotSyncedEffectShown);
    group->MasterHash = 1;
    group->RestartHashCheck();
    Wait(1.1f);
    EXPECT_TRUE(group->NotSynced) << "a group hash that differs";
}

TEST_F(GroupsAsClient, TheSaveGroundNeverShowsTheEffect) {
    Root* ground = OnlineRoot(0, 0, 1, "Ground");
    Item(ground, {0, 0, 0});
    // The ground is recognised as the Root the save manager holds, so this has to be set before
    // the effect is asked for. The second Root shares group 0, which shows that the exemption is
    // for that one Root and not for its whole group.
    SaveManager::Instance().GroundRoot = ground;
    Root* other = OnlineRoot(1, 0, 1);
    Item(other, {0, 0, 0});
    groups->GetGroup(0)->ShowNotSyncedEffect();
    EXPECT_FALSE(ground->MeshCombiner->NotSyncedEffectShown);
    EXPECT_TRUE(other->MeshCombiner->NotSyncedEffectShown);
}

TEST_F(GroupsAsClient, TheSetUpGivesAnOwnerlessGroupToTheMasterAndHoldsOthersRootsKinematic) {
    Root* root = MakeRoot(true, "Arrived");
    groups->EnsureGroup(44);
    OnlinePlayRoot* online = root->gameObject()->AddComponent<OnlinePlayRoot>();
    // The id must be set before the registration event, because the registry files the online Root
    // under it; SetGroup then finds it by that id.
    online->Id = 44;
    online->Root = root;
    root->OnlinePlayRoot = online;
    OnlinePlayRootArgs reg;
    reg.Root = online;
    EventBus::DispatchEvent("RegisterOnlinePlayRoot", reg);
    groups->SetGroup(44, 44);
    // Set-up runs about half a second after the component is added: not yet at 0.4 s, done at 0.5
    // s. Until then the group keeps owner -1.
    Wait(0.4f);
    EXPECT_FALSE(online->SetUpDone);
    EXPECT_EQ(groups->GetGroup(44)->GetOwnerActor(), -1);
    Wait(0.1f);
    EXPECT_TRUE(online->SetUpDone);
    EXPECT_EQ(groups->GetGroup(44)->GetOwnerActor(), 1) << "the master";
    EXPECT_EQ(online->Rigidbody.get(), root->Rigidbody.get());
    EXPECT_TRUE(root->Rigidbody->isKinematic());
    const OnlinePlayMotionSync* sync = root->GetComponent<OnlinePlayMotionSync>();
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(sync->OpRoot.get(), online);

    // A lifted body keeps its state; our own Root moves by itself.
    Root* mine = MakeRoot(true, "Mine");
    mine->gameObject()->AddComponent<Lifted>();
    Root* own = MakeRoot(true, "Own");
    // The owner is set before the components are added, so that the delayed set-up already finds
    // group 45 belonging to actor 3, the game.
    groups->EnsureGroup(45).SetOwnerActor(3);
    for (Root* r : {mine, own}) {
        OnlinePlayRoot* o = r->gameObject()->AddComponent<OnlinePlayRoot>();
        o->Root = r;
        o->GroupId = 45;
        r->OnlinePlayRoot = o;
    }
    Wait(0.5f);
    EXPECT_FALSE(mine->Rigidbody->isKinematic());
    EXPECT_FALSE(own->Rigidbody->isKinematic());
}

TEST_F(GroupsAsMaster, TheMasterTakesAndPushesAFreeMachineButNotOneFixedToTheWorld) {
    Root* free = OnlineRoot(200000, 200000, 2, "Free");
    // The body starts in the state of one held for another owner. Taking it over has to clear the
    // kinematic flag before the force is applied, since a kinematic body does not respond to
    // forces.
    free->Rigidbody->SetIsKinematic(true);
    free->Rigidbody->SetUseGravity(false);
    Root* fixed = OnlineRoot(200001, 200001, 2, "Fixed");
    FixToWorld(fixed);
    // The fixed machine is hit first, while no take-over has been announced, so the empty lists
    // below can only speak about this hit.
    Hammer(fixed);
    Pump();
    EXPECT_EQ(groups->GetGroup(200001)->GetOwnerActor(), 2);
    EXPECT_TRUE(Got(m, OnlinePlayManager::TakeOwnershipEvent).empty());
    EXPECT_TRUE(Got(m, OnlinePlayManager::HammerSendHitEvent).empty());
    Hammer(free);
    Pump();
    EXPECT_EQ(groups->GetGroup(200000)->GetOwnerActor(), 1);
    EXPECT_EQ(Got(m, OnlinePlayManager::TakeOwnershipEvent).size(), 1u);
    EXPECT_FALSE(free->Rigidbody->isKinematic());
    EXPECT_GT(free->Rigidbody->velocity().x, 0.0f) << "pushed once it is ours";
}

TEST_F(GroupsAsClient, APlayerAsksTheMasterToPushAFixedMachineAndTakesOnlySyncedFreeOnes) {
    Root* fixed = OnlineRoot(100000, 100000, 1, "Fixed");
    FixToWorld(fixed);
    Hammer(fixed);
    Pump();
    const std::vector<NetEvent> asked = Got(m, OnlinePlayManager::HammerSendHitEvent);
    ASSERT_EQ(asked.size(), 1u);
    // 100000 is both the Root's id and its group's id here, so this line does not tell which of
    // the two is sent.
    EXPECT_EQ(Items(asked[0])[0], NetValue(int32_t{100000}));
    EXPECT_EQ(groups->GetGroup(100000)->GetOwnerActor(), 1);

    Root* loading = OnlineRoot(100001, 100001, 1, "Loading");
    Item(loading, {0, 0, 0});
    groups->GetGroup(100001)->ShowNotSyncedEffect();
    Hammer(loading);
    Pump();
    EXPECT_EQ(groups->GetGroup(100001)->GetOwnerActor(), 1) << "not in sync yet";

    groups->GetGroup(100001)->DropNotSyncedEffect();
    Hammer(loading);
    Pump();
    EXPECT_EQ(groups->GetGroup(100001)->GetOwnerActor(), 3);
    // One announcement in total: neither the fixed nor the unsynced machine's hit caused one.
    EXPECT_EQ(Got(b, OnlinePlayManager::TakeOwnershipEvent).size(), 1u);
}

TEST_F(GroupsAsClient, EnteringASeatTakesTheMachineUnlessTheDriversPlaceIsTaken) {
    Root* car = OnlineRoot(100000, 100000, 1, "Car");
    auto seat = [&](ItemType type, Point at) {
        MultiBlock* item = Item(car, at);
        item->ItemType = type;
        // Driver seats are also entered in the car's own list, which is where the busy state of
        // the driver's place is set below. A passenger seat is only a component on its item.
        if (type == ItemType::DriverSeat) car->DriverSeats.emplace_back(item->gameObject()->AddComponent<DriverSeat>());
        else item->gameObject()->AddComponent<PassengerSeat>();
        return item;
    };
    MultiBlock* driver = seat(ItemType::DriverSeat, {0, 0, 0});
    MultiBlock* second = seat(ItemType::DriverSeat, {2, 0, 0});
    MultiBlock* passenger = seat(ItemType::PassengerSeat, {4, 0, 0});
    auto enter = [&](MultiBlock* item) {
        SeatEventArgs args;
        args.SeatGuid = item->GUID.ToGuid();
        EventBus::DispatchEvent("EnterSeat", args);
        Pump();
        return groups->GetGroup(100000)->GetOwnerActor() == 3;
    };
    struct Case {
        const char* why;
        MultiBlock* seat;
        DriverSeat* busy;
        bool lifted;
        bool taken;
    };
    DriverSeat* firstDriver = driver->GetComponent<DriverSeat>();
    // The first three rows are refusals, each for a single reason: in the second the chosen seat
    // is free but another driver seat is busy, and in the third all seats are free but the car is
    // lifted. Only the last row changes the owner from 1 to 3.
    const Case cases[] = {
        {"a passenger while the driver sits", passenger, firstDriver, false, false},
        {"a driver seat while another driver sits", second, firstDriver, false, false},
        {"a lifted machine", driver, nullptr, true, false},
        {"the free driver seat", driver, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        groups->SetOwner(100000, 1);
        // A null busy seat matches no entry, so it frees every driver seat left busy by the
        // previous row.
        for (const Ref<DriverSeat>& s : car->DriverSeats) s->IsBusy = s.get() == c.busy;
        Lifted* lifted = c.lifted ? car->gameObject()->AddComponent<Lifted>() : nullptr;
        EXPECT_EQ(enter(c.seat), c.taken);
        // Removed at once, so that the next row does not still find the car lifted.
        if (lifted) DestroyImmediate(lifted);
    }
}

TEST_F(GroupsAsClient, TheMastersGroupsTableSetsHashesMembersAndOwners) {
    OnlineRoot(5, 20, 1);
    OnlineRoot(6, 20, 1);
    OnlineRoot(7, 21, 1);
    // The table holds a count, then parallel lists of group ids, owners, member ids and hashes.
    // Group 20 gets owner 2, Root 5 and hash 111; group 21 gets owner 3, Roots 6 and 7 and hash
    // 222. Root 6 thereby moves over from group 20, and 99, which no Root here has, is left out.
    const NetArray table{NetValue(int32_t{2}), NetValue(NetIntArray{20, 21}), NetValue(NetIntArray{2, 3}),
                         NetValue(NetIntArrays{{5}, {6, 7, 99}}), NetValue(NetIntArray{111, 222})};
    // Actor 2 is a guest, so the same table that is accepted below leaves group 21 with owner 1.
    manager->Receive(OnlinePlayManager::MasterSendsGroupsInfoEvent, 2, NetValue(table));
    EXPECT_EQ(groups->GetGroup(21)->GetOwnerActor(), 1) << "only the master's table counts";
    Send(m, OnlinePlayManager::MasterSendsGroupsInfoEvent, NetValue(NetArray{NetValue(int32_t{0})}));
    EXPECT_EQ(groups->GetGroup(20)->GetRootIds(), (std::vector<int32_t>{5, 6})) << "count 0 changes nothing";

    Send(m, OnlinePlayManager::MasterSendsGroupsInfoEvent, NetValue(table));
    EXPECT_EQ(groups->GetGroup(20)->MasterHash, 111);
    EXPECT_EQ(groups->GetGroup(21)->MasterHash, 222);
    EXPECT_EQ(groups->GetGroup(20)->GetRootIds(), std::vector<int32_t>{5});
    EXPECT_EQ(groups->GetGroup(21)->GetRootIds(), (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(roots->GetRoot(6)->GroupId, 21);
    EXPECT_EQ(groups->GetGroup(20)->GetOwnerActor(), 2);
    EXPECT_EQ(groups->GetGroup(21)->GetOwnerActor(), 3);
    EXPECT_TRUE(groups->GetGroup(21)->IsLocalOwner());
    // No check is started by hand: receiving the table starts it, and its result is due after one
    // second.
    Wait(1.1f);
    EXPECT_TRUE(groups->GetGroup(21)->NotSynced) << "its check found the master's hash different";

    // A string stands where the list of owners belongs and the last two lists are absent. The
    // table is dropped without touching group 20, which keeps owner 2.
    const NetArray bad{NetValue(int32_t{1}), NetValue(NetIntArray{20}), NetValue("x")};
    Send(m, OnlinePlayManager::MasterSendsGroupsInfoEvent, NetValue(bad));
    EXPECT_EQ(groups->GetGroup(20)->GetOwnerActor(), 2);
}

TEST_F(GroupsAsClient, ADestroyedOnlineRootLeavesTheRegistryButANewerOneUnderItsIdStays) {
    Root* old = OnlineRoot(5, 20, 1, "Old");
    DestroyImmediate(old->gameObject());
    EXPECT_EQ(roots->GetRoot(5), nullptr);
    Root* first = OnlineRoot(6, 20, 1, "First");
    Root* second = OnlineRoot(6, 20, 1, "Second");  // filed later under the same id
    // Destroying the first Root may clear the entry only if it still points to that Root. Removal
    // by id alone would take the second Root out of the registry while it is alive.
    DestroyImmediate(first->gameObject());
    ASSERT_NE(roots->GetRoot(6), nullptr);
    EXPECT_EQ(roots->GetRoot(6)->Root.get(), second);
}

}  // namespace

