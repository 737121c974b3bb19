/*
 * Follows the deletion of a MultiBlock through Root::DeleteMultiblock, a coroutine that frees the
 * item's cells after a frame, finds the parts that lost contact and moves them into new Roots over
 * several frames. The helpers start it on the EventBus object, step the engine and then search the
 * scene, because splits are new objects. Local deletions report through "MultiblockDeleted", and
 * new Roots through "OnNewRootCreated". Other tests cover the work around a removal: links,
 * suspension halves, seats, bearing joints and online groups. Tests that replace a RootHooks
 * function put the former one back at their end.
 */
#include "ModelFixture.h"

#include <algorithm>
#include <string>

#include "app/DependencyInjector.h"
#include "core/EventBus.h"
#include "engine/physics/ConfigurableJoint.h"
#include "core/components/DriverSeat.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/components/PassengerSeat.h"
#include "core/connections/Connection.h"
#include "core/OnlineHooks.h"
#include "core/RootHooks.h"
#include "core/events/DeleteFromNetworkEventArgs.h"
#include "core/events/MultiBlockHitEventArgs.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "engine/platform/Application.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "player/SeatController.h"

namespace {

class RootRemoval : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        DependencyInjector::InstallHooks();
        // The deletion coroutines are started on this object. The split test asks for it again
        // after its own Engine::Reset.
        EventBus::Instance();
        // The log type is ignored, so a test finds a line whatever its severity.
        logToken = Application::AddLogCallback(
            [this](const std::string& m, const std::string&, LogType) { logged.push_back(m); });
    }

    // One-cell items at the given cells of one Root.
    std::vector<MultiBlock*> Build(Root* root, const std::vector<Point>& cells) {
        // The result keeps the order of the cells, so items[i] stands at cells[i]; the tests rely
        // on this when they pick an item by index.
        std::vector<MultiBlock*> items;
        for (const Point& c : cells) {
            MultiBlock* item = MakeItem(root, c);
            EXPECT_TRUE(root->Put(*item, false));
            items.push_back(item);
        }
        return items;
    }

    // Runs a deletion to its end; returns how often its completion ran.
    int Delete(Root* root, MultiBlock* item, bool notify = true, std::vector<std::string> guids = {},
               std::vector<int32_t> ids = {}, std::vector<int32_t> groups = {}) {
        // The completion writes to this local, so the 40 frames below must outlast the deletion:
        // the coroutine may not still be pending when the function returns.
        int done = 0;
        EventBus::Instance()->StartCoroutine(
            root->DeleteMultiblock(item, notify, std::move(guids), std::move(ids), std::move(groups), [&done] { ++done; }));
        for (int i = 0; i < 40; ++i) Engine::Step(0.02f);
        return done;
    }

    static std::vector<Root*> Roots() { return GameObject::FindObjectsOfType<Root>(true); }

    // The Root whose grid holds the cell.
    static Root* RootOf(const Point& cell) {
        // Splits keep the cell coordinates of the old Root, so a cell names the same item before
        // and after. If separately built Roots use the same cell, the first one found is returned.
        for (Root* r : Roots())
            if (r->GetMatrix().contains(cell)) return r;
        return nullptr;
    }

    bool Logged(const std::string& line) const { return std::find(logged.begin(), logged.end(), line) != logged.end(); }

    std::vector<std::string> logged;
    CallbackToken logToken;
};

}  // namespace

TEST_F(RootRemoval, SplitsFollowTheFacesAndKeepTheLastOrTheHeldPart) {
    struct Case {
        std::vector<Point> cells;
        Point removed;
        int attachedToBearing;  // index into cells, -1 none
        size_t roots;           // Roots afterwards
        Point keeps;            // a cell the original Root still holds
        bool floodFilled;
        const char* why;
    };
    // 8 x 9 rectangle outline: 30 cells.
    std::vector<Point> ring;
    // Just the border of the rectangle: 8 * 9 = 72 cells less the inner 6 * 7 = 42 leaves 30.
    for (int x = 0; x < 8; ++x)
        for (int z = 0; z < 9; ++z)
            if (x == 0 || x == 7 || z == 0 || z == 8) ring.push_back({x, 0, z});
    ASSERT_EQ(ring.size(), 30u);
    // Neighbours are checked in a fixed order and the part checked last stays with the old Root,
    // unless another part holds the item on the bearing. Cutting the ring at {0, 0, 4} leaves a
    // chain of 29 cells whose ends are the two neighbours, so the way between them is longer than
    // the search's 20 nodes.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {2, 0, 0}, -1, 1, {0, 0, 0}, false, "the end of a bar: one neighbour, no fill"},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {1, 0, 0}, -1, 2, {2, 0, 0}, true, "the middle: the X+1 side, checked last, stays"},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {1, 0, 0}, 0, 2, {0, 0, 0}, true, "the X-1 side hangs on the bearing and stays"},
        {ring, {0, 0, 4}, -1, 1, {7, 0, 4}, true, "a ring: the search gives up past 20 nodes, the fill finds it whole"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears the Roots of the previous case, which Roots() would otherwise count. The pointers
        // from that case are dead after this.
        Engine::Reset();
        EventBus::Instance();
        Root* root = MakeRoot();
        std::vector<MultiBlock*> items = Build(root, c.cells);
        if (c.attachedToBearing >= 0) root->MultiblockAttachedToBearing = items[static_cast<size_t>(c.attachedToBearing)];
        // The offset of the removed cell in the list is also the index of its item.
        MultiBlock* target = items[static_cast<size_t>(std::find(c.cells.begin(), c.cells.end(), c.removed) - c.cells.begin())];

        EXPECT_EQ(Delete(root, target), 1);
        EXPECT_EQ(Roots().size(), c.roots);
        EXPECT_EQ(RootOf(c.keeps), root);
        // The cells of the last fill stay in the list after the deletion, so a non-empty list
        // shows that the fill ran.
        EXPECT_EQ(root->FloodCells.empty(), !c.floodFilled);
        EXPECT_FALSE(root->GetMatrix().contains(c.removed));
        size_t cells = 0;
        for (Root* r : Roots()) {
            cells += r->GetMatrix().size();
            EXPECT_FALSE(r->IsBusy()) << "the deletion and its splits are over";
        }
        // A lost cell would lower the sum and a cell left in two Roots would raise it; the ring
        // must add up to 29.
        EXPECT_EQ(cells, c.cells.size() - 1) << "every other cell is in exactly one Root";
        if (c.roots == 2) {
            EXPECT_EQ(root->SplitGuids.size(), 1u);
            Root* split = nullptr;
            for (Root* r : Roots())
                if (r != root) split = r;
            ASSERT_NE(split, nullptr);
            EXPECT_EQ(split->GUID.ToString(), root->SplitGuids[0]);
            EXPECT_EQ(split->gameObject()->name(), "object");
            ASSERT_TRUE(split->Rigidbody);
            EXPECT_FALSE(split->Rigidbody->isKinematic());
            // In both two-Root cases the split holds a single one-cell item.
            EXPECT_FLOAT_EQ(split->Rigidbody->mass(), 1.0f);
        }
    }
}

TEST_F(RootRemoval, APeersDeletionGivesItsSplitsThePeersIdentities) {
    // A cross: removing the centre splits off the X-1 arm, then the X+1 arm; the Y+1 arm stays.
    Root* root = MakeRoot();
    // The centre comes first, so items[0] is the one removed. The two X arms have different
    // lengths, but the order of the splits follows the direction of the arm, not its size.
    std::vector<MultiBlock*> items = Build(root, {{0, 0, 0}, {-1, 0, 0}, {-2, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const std::string first = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const std::string second = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    std::vector<std::pair<int32_t, int32_t>> created;
    Subscription s = EventBus::AddListener("OnNewRootCreated", [&](const EventArgs& e) {
        const auto* args = e.As<NewRootCreatedEventArgs>();
        EXPECT_TRUE(args->FromNetwork);
        created.emplace_back(args->OnlineId, args->GroupId);
    });
    int announced = 0;
    Subscription a = EventBus::AddListener("MultiblockDeleted", [&](const EventArgs&) { ++announced; });

    // notify is false here, and the lists are used in step: the first split takes the first GUID,
    // id 11 and group 21, the second takes the other GUID, 12 and 22. Out of step, the peers would
    // know the same part by different identities.
    EXPECT_EQ(Delete(root, items[0], false, {first, second}, {11, 12}, {21, 22}), 1);
    EXPECT_EQ(announced, 0) << "a peer's deletion is not reported back";
    ASSERT_EQ(Roots().size(), 3u);
    EXPECT_EQ(RootOf({-2, 0, 0})->GUID.ToString(), first);
    EXPECT_EQ(RootOf({1, 0, 0})->GUID.ToString(), second);
    EXPECT_EQ(RootOf({0, 1, 0}), root);
    EXPECT_EQ(created, (std::vector<std::pair<int32_t, int32_t>>{{11, 21}, {12, 22}}));
    EXPECT_TRUE(root->PendingSplitGuids.empty()) << "consumed front to back";
    EXPECT_TRUE(root->SplitGuids.empty()) << "only local deletions fill the split lists";
}

TEST_F(RootRemoval, ALocalDeletionAnnouncesItsSplits) {
    Root* root = MakeRoot();
    std::vector<MultiBlock*> items = Build(root, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // Saved before the deletion destroys the item.
    const std::string gone = items[1]->GUID.ToString();
    std::vector<DeleteFromNetworkEventArgs> announced;
    Subscription a = EventBus::AddListener("MultiblockDeleted", [&](const EventArgs& e) {
        // Stores a copy, since the event's arguments belong to the sender.
        announced.push_back(*e.As<DeleteFromNetworkEventArgs>());
    });
    // A Ref turns empty once its object is destroyed, which a raw pointer could not show.
    Ref<MultiBlock> removed(items[1]);
    EXPECT_EQ(Delete(root, items[1]), 1);
    EXPECT_FALSE(removed) << "the item's object is destroyed";
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].MultiblockGuid, gone);
    ASSERT_EQ(announced[0].RootGuids.size(), 1u);
    // Cell 0 lies on the X-1 side, which splits off; the old Root keeps cell 2 and is not listed.
    EXPECT_EQ(announced[0].RootGuids[0], RootOf({0, 0, 0})->GUID.ToString());
    // The ids and groups hold one entry per split, so offline they carry 0 and still line up with
    // RootGuids.
    EXPECT_EQ(announced[0].OnlineIds, std::vector<int32_t>{0}) << "offline: no online record";
    EXPECT_EQ(announced[0].GroupIds, std::vector<int32_t>{0});
}

TEST_F(RootRemoval, AnEmptiedRootGoesAndLeavesItsGroupButGroundStays) {
    GameObject::Create("Online")->AddComponent<OnlinePlayManager>();
    GroupsManager* groups = GameObject::Create("Groups")->AddComponent<GroupsManager>();
    Root* root = MakeRoot();
    auto* online = root->gameObject()->AddComponent<OnlinePlayRoot>();
    online->Id = 5;
    online->GroupId = 9;
    root->OnlinePlayRoot = online;
    // Puts Root id 5 into group 9 as its single member, so that the Root's end also empties the
    // group.
    groups->SetGroup(5, 9);
    ASSERT_NE(groups->GetGroup(9), nullptr);
    MultiBlock* only = Build(root, {{0, 0, 0}})[0];
    Ref<Root> rootRef(root);
    EXPECT_EQ(Delete(root, only), 1);
    EXPECT_FALSE(rootRef) << "an emptied Root is destroyed";
    EXPECT_EQ(groups->GetGroup(9), nullptr) << "its group emptied and went";

    Root* ground = MakeRoot(false, "Ground");
    // The tag marks this Root as ground. Apart from it and the name the setup matches the one
    // above, where the emptied Root goes, except for the online record and the argument to
    // MakeRoot.
    ground->gameObject()->SetTag("Terrain");
    MultiBlock* last = Build(ground, {{0, 0, 0}})[0];
    Ref<Root> groundRef(ground);
    EXPECT_EQ(Delete(ground, last), 1);
    EXPECT_TRUE(groundRef) << "the ground is never destroyed";
    EXPECT_TRUE(ground->GetMatrix().empty());
}

TEST_F(RootRemoval, ATerrainRootKeepsOnlyWhatReachesTheGround) {
    Root* ground = MakeRoot(false, "Ground");
    ground->gameObject()->SetTag("Terrain");
    std::vector<MultiBlock*> items = Build(ground, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}});
    // The lowest cell alone touches the ground. With cell 2 gone, cell 1 still reaches it through
    // cell 0 and stays, while cell 3 has no way down and gets a Root of its own.
    items[0]->Blocks[0]->IsGrounded = true;
    EXPECT_EQ(Delete(ground, items[2]), 1);
    EXPECT_EQ(RootOf({0, 1, 0}), ground);
    ASSERT_NE(RootOf({0, 3, 0}), nullptr);
    EXPECT_NE(RootOf({0, 3, 0}), ground) << "the top lost the grounded cell";
}

TEST_F(RootRemoval, EveryEarlyEndCallsTheCompletionOnce) {
    Root* root = MakeRoot();
    std::vector<MultiBlock*> items = Build(root, {{0, 0, 0}, {1, 0, 0}});

    // Pretends that another deletion is running, so the new one must end at once, yet still call
    // its completion.
    root->SetIsDeletingMultiblock(true);
    EXPECT_EQ(Delete(root, items[0]), 1);
    EXPECT_TRUE(Logged("DELETING ALREADY!!!"));
    EXPECT_EQ(root->GetMatrix().size(), 2u) << "nothing deleted";
    root->SetIsDeletingMultiblock(false);

    EXPECT_EQ(Delete(root, nullptr), 1);
    EXPECT_TRUE(Logged("Gameobject already destroyed!"));

    // The Root goes away while the routine waits for its first frame.
    int done = 0;
    Ref<Root> rootRef(root);
    EventBus::Instance()->StartCoroutine(root->DeleteMultiblock(items[1], true, {}, {}, {}, [&done] { ++done; }));
    // A coroutine runs up to its first wait inside StartCoroutine, so the busy flag is already set
    // here.
    EXPECT_TRUE(root->IsDeletingMultiblock()) << "its first steps ran before StartCoroutine returned";
    EXPECT_FALSE(root->GetMatrix().empty()) << "but the cells go only after a frame";
    // From here on root and its items are gone; the test looks at the counter alone.
    DestroyImmediate(root->gameObject());
    for (int i = 0; i < 10; ++i) Engine::Step(0.02f);
    EXPECT_EQ(done, 1);

    // A routine stopped by the engine's reset still completes.
    Root* other = MakeRoot();
    MultiBlock* item = Build(other, {{0, 0, 0}})[0];
    done = 0;
    EventBus::Instance()->StartCoroutine(other->DeleteMultiblock(item, true, {}, {}, {}, [&done] { ++done; }));
    // No frame follows, so the completion has to run while the reset takes the waiting coroutine
    // down. A caller waiting for it would otherwise wait for ever.
    Engine::Reset();
    EXPECT_EQ(done, 1);
}

TEST_F(RootRemoval, OnlineRootWithoutGroupIsNotTouched) {
    GameObject::Create("Online")->AddComponent<OnlinePlayManager>();
    GameObject::Create("Groups")->AddComponent<GroupsManager>();
    Root* root = MakeRoot();
    auto* online = root->gameObject()->AddComponent<OnlinePlayRoot>();
    // No SetGroup call follows, so GroupsManager knows no group 77. The deletion must stop before
    // it touches the grid.
    online->GroupId = 77;
    root->OnlinePlayRoot = online;
    MultiBlock* item = Build(root, {{0, 0, 0}})[0];
    EXPECT_EQ(Delete(root, item), 1);
    EXPECT_TRUE(Logged("Can't find the group of this root!"));
    EXPECT_EQ(root->GetMatrix().size(), 1u);
}

TEST_F(RootRemoval, AStrayBlockNeverClearsAnotherItemsCell) {
    Root* root = MakeRoot();
    // Its two Blocks share one cell: the second stays out of the grid.
    MultiBlock* doubled = MakeItem(root, {0, 0, 0}, {{0, 0, 0}, {0, 0, 0}});
    ASSERT_TRUE(root->Put(*doubled, false));
    MultiBlock* neighbour = MakeItem(root, {1, 0, 0});
    ASSERT_TRUE(root->Put(*neighbour, false));
    // This Block was never entered in the grid, but its PointInRoot now names a cell that another
    // item holds. Removal must therefore check whose Block is in the cell before clearing it;
    // going by the coordinates alone would erase the neighbour.
    doubled->Blocks[1]->PointInRoot = {1, 0, 0};  // names the neighbour's cell
    EXPECT_EQ(Delete(root, doubled), 1);
    EXPECT_TRUE(root->GetMatrix().contains({1, 0, 0}));
    EXPECT_EQ(root->GetMatrix().Get({1, 0, 0})->MultiBlock.get(), neighbour);
}

TEST_F(RootRemoval, ALocalSuspensionDeletionTakesItsOtherHalfAPeersDoesNot) {
    Root* carrier = MakeRoot(true, "Carrier");
    Root* sprung = MakeRoot(true, "Sprung");
    MultiBlock* suspension = MakeItem(carrier, {0, 0, 0}, {{0, 0, 0}}, ItemType::Suspension);
    ASSERT_TRUE(carrier->Put(*suspension, false));
    MultiBlock* second = MakeItem(sprung, {0, 0, 0}, {{0, 0, 0}}, ItemType::SuspensionSecondBase);
    ASSERT_TRUE(sprung->Put(*second, false));
    // The halves know each other until unlinked.
    bool linked = true;
    auto previous = RootHooks::SuspensionPartner;
    // Stands in for the lookup of the other half. Once unlinked it returns null, so the two halves
    // cannot keep asking for each other's deletion.
    RootHooks::SuspensionPartner = [&](MultiBlock& item, bool unlink) -> MultiBlock* {
        if (!linked) return nullptr;
        if (unlink) linked = false;
        return &item == suspension ? second : &item == second ? suspension : nullptr;
    };
    std::vector<std::pair<MultiBlock*, bool>> raised;
    Subscription s = EventBus::AddListener("DeleteMultiblock", [&](const EventArgs& e) {
        const auto* args = e.As<MultiBlockHitEventArgs>();
        raised.emplace_back(args->MultiBlock, args->Announce);
    });

    // The second argument tells a local deletion (true) from one repeated for a peer (false). With
    // false neither the event nor the unlinking may happen.
    Root::PrepareMultiblockForRemoving(*suspension, false);
    EXPECT_TRUE(raised.empty()) << "a peer's repeat: the peer deletes the other half itself";
    EXPECT_TRUE(linked);
    Root::PrepareMultiblockForRemoving(*suspension, true);
    // The pair's true is Announce: the other half's deletion is itself to be reported to peers.
    EXPECT_EQ(raised, (std::vector<std::pair<MultiBlock*, bool>>{{second, true}}));
    EXPECT_FALSE(linked);
    raised.clear();
    // Joins the halves again to test the other direction, starting from the second base.
    linked = true;
    Root::PrepareMultiblockForRemoving(*second, true);
    EXPECT_EQ(raised, (std::vector<std::pair<MultiBlock*, bool>>{{suspension, true}}));
    RootHooks::SuspensionPartner = previous;
}

TEST_F(RootRemoval, ASplitMovesTwoCellsInItsFirstFrameThenThree) {
    Root* root = MakeRoot();
    std::vector<Point> bar;
    for (int x = 0; x < 10; ++x) bar.push_back({x, 0, 0});
    std::vector<MultiBlock*> items = Build(root, bar);
    // Cutting cell 8 leaves cells 0..7 (checked first, split off) and cell 9 (checked last, stays).
    int done = 0;
    EventBus::Instance()->StartCoroutine(root->DeleteMultiblock(items[8], true, {}, {}, {}, [&done] { ++done; }));
    std::vector<size_t> sizes;
    // Stops as soon as the completion has run; the limit of 20 frames keeps a deletion that never
    // ends from hanging the test.
    for (int frame = 0; frame < 20 && !done; ++frame) {
        Engine::Step(0.02f);
        // A size is noted when it differs from the last one, so frames without a move leave no
        // entry. Two cells, then three, then three give 2, 5, 8.
        for (Root* r : Roots())
            if (r != root && (sizes.empty() || sizes.back() != r->GetMatrix().size())) sizes.push_back(r->GetMatrix().size());
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 5, 8})) << "as seen at the end of each frame";
    EXPECT_EQ(RootOf({9, 0, 0}), root);
}

TEST_F(RootRemoval, OnlyLinkedKindsLoseTheirLinksBeforeRemoval) {
    std::vector<std::pair<Connection*, Connection*>> cut;
    auto previous = RootHooks::Disconnect;
    // Removes the link from the lists of both ends, as a real cut would, so the lists shrink
    // during the call under test. Each call is noted as a (source, target) pair.
    RootHooks::Disconnect = [&](Connection& from, Connection& to) {
        cut.emplace_back(&from, &to);
        std::erase_if(from.OtherConnections, [&](const Ref<Connection>& c) { return c.get() == &to; });
        std::erase_if(to.OtherConnections, [&](const Ref<Connection>& c) { return c.get() == &from; });
        std::erase_if(from.OutgoingConnections, [&](const auto& c) { return c.Connection.get() == &to; });
    };
    Root* root = MakeRoot();
    Connection* far = GameObject::Create("Far")->AddComponent<Connection>();
    // Enters the link at both ends: outgoing at the source, incoming at the target, and in
    // OtherConnections of both.
    auto link = [](Connection& from, Connection& to) {
        from.OutgoingConnections.push_back({&to, nullptr});
        to.IncomingConnections.push_back({&from, nullptr});
        from.OtherConnections.emplace_back(&to);
        to.OtherConnections.emplace_back(&from);
    };
    struct Case {
        ItemType type;
        bool outgoing;  // the item's point is the link's source
        size_t cuts;
        const char* why;
    };
    const Case cases[] = {
        {ItemType::Timer, true, 1, "a timer's outgoing link"},
        {ItemType::LogicAnd, false, 1, "a gate's incoming link is cut from the far end"},
        {ItemType::Inverter, true, 0, "an inverter keeps its links"},
        {ItemType::Sign, true, 0, "a sign keeps its links"},
    };
    int at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        cut.clear();
        // The cells run 0, 2, 4, 6, which leaves a gap so that no two items touch.
        MultiBlock* item = MakeItem(root, {at++ * 2, 0, 0}, {{0, 0, 0}}, c.type);
        Connection* own = GameObject::Create("Point", item->transform())->AddComponent<Connection>();
        item->Connection = own;
        if (c.outgoing) link(*own, *far);
        else link(*far, *own);
        Root::PrepareMultiblockForRemoving(*item, true);
        ASSERT_EQ(cut.size(), c.cuts);
        if (c.cuts) {
            // The order inside the pair matters: for the gate the far end is the source, so it
            // must come first.
            EXPECT_EQ(cut[0], c.outgoing ? std::make_pair(own, far) : std::make_pair(far, own));
        }
        // `far` serves all cases, and the inverter and the sign leave their links in place.
        // Without the clearing, these would still be listed in the next case.
        far->OtherConnections.clear();
        far->OutgoingConnections.clear();
        far->IncomingConnections.clear();
    }
    RootHooks::Disconnect = previous;
}

TEST_F(RootRemoval, EjectingSeatsLeavesTheLocalSeatAndDetachesRemotePlayers) {
    auto* session = GameObject::Create("Online")->AddComponent<OnlinePlayManager>();
    // Makes actor 1 the local player, so the seats of actors 2 and 3 below belong to remote
    // players.
    session->SetLocalActor(1, true);
    auto* seats = GameObject::Create("Seats")->AddComponent<SeatController>();
    Root* root = MakeRoot();
    auto seat = [&](ItemType type, int32_t actor) -> Component* {
        // Each seat placed adds one cell to the grid, so the size times two gives the cells 0, 2
        // and 4.
        MultiBlock* item = MakeItem(root, {static_cast<int>(root->GetMatrix().size()) * 2, 0, 0}, {{0, 0, 0}}, type);
        Component* device = nullptr;
        if (type == ItemType::DriverSeat) {
            auto* d = item->gameObject()->AddComponent<DriverSeat>();
            d->IsBusy = true;
            d->ActorNumber = actor;
            device = d;
        } else {
            auto* p = item->gameObject()->AddComponent<PassengerSeat>();
            p->IsBusy = true;
            p->ActorNumber = actor;
            device = p;
        }
        EXPECT_TRUE(root->Put(*item, false));
        return device;
    };
    auto* remoteDriver = static_cast<DriverSeat*>(seat(ItemType::DriverSeat, 2));
    auto* remotePassenger = static_cast<PassengerSeat*>(seat(ItemType::PassengerSeat, 3));
    auto* mine = static_cast<PassengerSeat*>(seat(ItemType::PassengerSeat, 1));
    // Puts the seat controller into this seat, so that leaving it can be seen in the controller's
    // Mode below.
    seats->InitVehicleUi(*mine->transform());
    int left = 0;
    Subscription s = EventBus::AddListener("LeavePassSeat", [&](const EventArgs&) { ++left; });
    root->EjectPlayersFromSeats();
    EXPECT_FALSE(remoteDriver->IsBusy);
    EXPECT_FALSE(remotePassenger->IsBusy);
    EXPECT_FALSE(mine->IsBusy) << "the local player left through the seat controller";
    EXPECT_EQ(seats->Mode, SeatController::ViewMode::Character);
    // One event for three emptied seats: the remote players are detached without it.
    EXPECT_EQ(left, 1);
}

TEST_F(RootRemoval, OnlineSplitsAndLostBearingsMakeNewGroupsWithTheOldOwner) {
    auto* session = GameObject::Create("Online")->AddComponent<OnlinePlayManager>();
    session->SetLocalActor(3, false);
    GroupsManager* groups = GameObject::Create("Groups")->AddComponent<GroupsManager>();
    auto online = [&](Root* root, int32_t id, int32_t group) {
        auto* record = root->gameObject()->AddComponent<OnlinePlayRoot>();
        record->Id = id;
        record->GroupId = group;
        root->OnlinePlayRoot = record;
        groups->SetGroup(id, group);
    };
    // The online layer gives every new Root its record.
    int32_t nextId = 40;
    // Plays the online layer. It runs while the split is being made, so the new Root has its
    // record, with id 40, by the time the deletion fills SplitIds and SplitGroupIds.
    Subscription s = EventBus::AddListener("OnNewRootCreated", [&](const EventArgs& e) {
        const auto* args = e.As<NewRootCreatedEventArgs>();
        Root* made = args->RootObject->GetComponent<Root>();
        online(made, nextId++, args->GroupId);
        groups->SetOwner(args->GroupId, args->OwnerActor);
    });

    Root* root = MakeRoot();
    online(root, 1, 5);
    groups->SetOwner(5, 3);
    std::vector<MultiBlock*> items = Build(root, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // Read before the deletion, because the split takes this number and moves the counter on.
    const int32_t expectedGroup = OnlineHooks::NextGroupId;
    EXPECT_EQ(Delete(root, items[1]), 1);
    ASSERT_EQ(root->SplitIds, std::vector<int32_t>{40}) << "the id the online layer gave the split";
    ASSERT_EQ(root->SplitGroupIds, std::vector<int32_t>{expectedGroup}) << "a new group from the counter";
    ASSERT_NE(groups->GetGroup(expectedGroup), nullptr);
    EXPECT_EQ(groups->GetGroup(expectedGroup)->OwnerActor, 3) << "owned by the old group's owner";

    // A Root hanging on a bearing of another: losing the joint puts it into a group of its own.
    Root* hanging = MakeRoot(true, "Hanging");
    online(hanging, 7, 5);
    MultiBlock* hung = Build(hanging, {{0, 0, 0}})[0];
    hanging->MultiblockAttachedToBearing = hung;
    auto* joint = hanging->gameObject()->AddComponent<ConfigurableJoint>();
    // The joint sits on the hanging Root and points at the body of the other one. Three places now
    // refer to it: root's BearingJoints, the block's Up side and the joint's own object.
    joint->SetConnectedBody(root->Rigidbody.get());
    root->BearingJoints.emplace_back(joint);
    // After the split above, cell 2 still belongs to the old Root, so carrier->Root is `root`.
    Block* carrier = RootOf({2, 0, 0})->GetMatrix().Get({2, 0, 0});
    ASSERT_NE(carrier, nullptr);
    carrier->SetJointBySide(BlockSide::Up, joint);
    // Read again, since the split has used the earlier number.
    const int32_t divided = OnlineHooks::NextGroupId;
    carrier->Root->DeleteBearingJoint(joint);
    EXPECT_FALSE(hanging->MultiblockAttachedToBearing);
    // Looks for live references instead of an empty list, as a Ref to a destroyed joint may stay
    // behind as an empty entry.
    EXPECT_TRUE(std::none_of(root->BearingJoints.begin(), root->BearingJoints.end(),
                             [](const Ref<ConfigurableJoint>& j) { return static_cast<bool>(j); }));
    EXPECT_TRUE(carrier->Root->BearingJointLost);
    ASSERT_NE(groups->GetGroup(divided), nullptr);
    // Just the hanging Root, id 7, moves to the new group, and the owner is carried over from
    // group 5.
    EXPECT_EQ(groups->GetGroup(divided)->GetRootIds(), std::vector<int32_t>{7});
    EXPECT_EQ(groups->GetGroup(divided)->OwnerActor, 3);
}
