/*
 * Drives the deletion side of BuildController through direct calls, aimed deletes, cannon shots
 * and the events that peers and mods send. The fixture sets up a bare controller with the scene's
 * camera and records the log lines, so the tests judge by exact log text, by the controller's two
 * request queues and by its IsDeleting flag. A request that cannot run at once waits in a queue
 * and is taken up again as frames are stepped. Most tests therefore make a request, step some
 * frames and then look at what is left.
 */
#include "BuildSceneFixture.h"

#include <algorithm>

#include "core/Decoration.h"
#include "core/bearings/Bearing.h"
#include "core/build/DelayedDeleteRequests.h"
#include "core/events/BearingNetworkArgs.h"
#include "core/events/CannonShotEventArgs.h"
#include "core/events/DecorationEventArgs.h"
#include "core/events/DeleteFromNetworkEventArgs.h"
#include "core/events/ModBlockDeletedEventArgs.h"
#include "core/events/MultiBlockHitEventArgs.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "engine/platform/Application.h"

namespace {

class DeleteQueue : public BuildSceneFixture {
protected:
    void SetUp() override {
        BuildSceneFixture::SetUp();
        controller = GameObject::Create("BuildController")->AddComponent<BuildController>();
        controller->PointOfViewTransform = camera;
        logToken = Application::AddLogCallback(
            [this](const std::string& m, const std::string&, LogType) { logged.push_back(m); });
    }

    // The kinematic body holds the Root where it is placed, whatever forces act on it. The cannon
    // test switches that off, because it has to measure a push.
    Root* MakeRoot(Vector3 at = {}) {
        GameObject* go = GameObject::Create("Root");
        go->transform()->SetPosition(at);
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return go->AddComponent<Root>();
    }

    // A one-cell item with a box collider, put on the Root at the cell.
    MultiBlock* MakeItem(Root* root, Point at) {
        GameObject* go = GameObject::Create("Item", root->transform());
        go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(at));
        go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        auto* item = go->AddComponent<MultiBlock>();
        GameObject* cell = GameObject::Create("Cell", go->transform());
        item->Blocks.emplace_back(cell->AddComponent<Block>());
        // The component was added before its cell existed. Switching it off and on takes it
        // through enabling again, this time with Blocks filled.
        item->SetEnabled(false);
        item->SetEnabled(true);
        item->SetRoot(root);
        EXPECT_TRUE(root->Put(*item, false));
        // Peer messages name an item only by its GUID string, so the item is also registered
        // through the event bus and not just put on its Root.
        MultiBlockRefEventArgs registered;
        registered.MultiBlock = item;
        EventBus::DispatchEvent("RegisterMultiblock", registered);
        return item;
    }

    // Stands in for a ray cast where aiming is not under test. Only the collider and the point are
    // filled in, the point being the object's own position. The object itself must carry the
    // collider, since children are not searched.
    static RaycastHit HitOn(GameObject* go) {
        RaycastHit hit;
        hit.collider_ = go->GetComponent<Collider>();
        hit.point = go->transform()->position();
        return hit;
    }

    // Compares whole lines, not parts of them, so an expected text must match the logged message
    // exactly.
    size_t Count(const std::string& line) const { return size_t(std::count(logged.begin(), logged.end(), line)); }

    // Gives up after 60 frames, 1.2 simulated seconds, and returns even if the deletion is still
    // running. A caller that depends on the end must check for it.
    void StepUntilIdle() {
        for (int i = 0; i < 60 && controller->IsDeleting; ++i) Frames(1);
    }

    // Declared before the token on purpose: members are destroyed in reverse order, so the token
    // goes first and the vector its callback writes to is still alive at that moment.
    std::vector<std::string> logged;
    CallbackToken logToken;
};

}  // namespace

// IsSeparating keeps the Root busy, so none of the six deletions can start. Each call logs the
// refusal, but only the first five get a place in the queue, which leaves items[4] at the back.
TEST_F(DeleteQueue, ABusyRootQueuesFiveAndDropsTheSixth) {
    Root* root = MakeRoot();
    std::vector<MultiBlock*> items;
    for (int i = 0; i < 6; ++i) items.push_back(MakeItem(root, {i * 2, 0, 0}));
    root->IsSeparating = true;
    for (MultiBlock* item : items) controller->DeleteMultiblock(item, true, {}, {}, {}, 0);
    EXPECT_EQ(Count("the root is busy"), 6u);
    EXPECT_EQ(Count("put delete request in queue"), 5u);
    ASSERT_EQ(controller->DeleteMultiblockRequests.size(), 5u);
    EXPECT_EQ(controller->DeleteMultiblockRequests.back().MultiBlock.get(), items[4]);
    // Being queued for the first time already counts as try one.
    EXPECT_EQ(controller->DeleteMultiblockRequests.front().Tries, 1);

    // Asking again for a queued item adds nothing.
    controller->DeleteMultiblockRequests.pop_back();
    // The pop left four requests and room for a fifth, so a count that stays at 4 shows the
    // duplicate check at work and not the limit of five.
    controller->DeleteMultiblock(items[0], true, {}, {}, {}, 0);
    EXPECT_EQ(controller->DeleteMultiblockRequests.size(), 4u);
}

// The direct call logs busy once and queues the request with Tries at 1. Retries one to nine each
// log busy and queue it again, which makes 10 queue lines. The tenth retry logs the eleventh busy
// line and drops the request.
TEST_F(DeleteQueue, ABlockedRequestIsDroppedAfterTenTriesKeepingItsLists) {
    Root* root = MakeRoot();
    MultiBlock* item = MakeItem(root, {0, 0, 0});
    root->IsSeparating = true;
    const std::vector<std::string> guids{"0f8fad5b-d9cb-469f-a165-70867728950e"};
    controller->DeleteMultiblock(item, false, guids, {3}, {4}, 0);
    // Four frames are too few to use up the tries, so the request has been requeued by now but is
    // still there. Its three lists must have survived being taken out and put back.
    Frames(4);
    ASSERT_EQ(controller->DeleteMultiblockRequests.size(), 1u);
    EXPECT_EQ(controller->DeleteMultiblockRequests.front().NewRootGuids, guids);
    EXPECT_EQ(controller->DeleteMultiblockRequests.front().NewRootIds, std::vector<int32_t>{3});
    EXPECT_EQ(controller->DeleteMultiblockRequests.front().NewGroupIds, std::vector<int32_t>{4});
    Frames(20);
    EXPECT_TRUE(controller->DeleteMultiblockRequests.empty());
    EXPECT_EQ(Count("put delete request in queue"), 10u);
    EXPECT_EQ(Count("the root is busy"), 11u) << "the first try and ten retries";
    // With the Root free again, a request still waiting anywhere would now succeed. The item
    // staying in the matrix shows that the request is really gone.
    root->IsSeparating = false;
    Frames(3);
    EXPECT_TRUE(root->GetMatrix().contains({0, 0, 0})) << "nothing comes back to delete it";
}

TEST_F(DeleteQueue, PeerAndModDeletionsQueueWhileDeletingEvenWhenFull) {
    Root* root = MakeRoot();
    std::vector<MultiBlock*> items;
    for (int i = 0; i < 7; ++i) items.push_back(MakeItem(root, {i * 2, 0, 0}));
    // The flag is set by hand and no frame is stepped in this test, so nothing drains the queue
    // and the sizes below count only what the events add.
    controller->IsDeleting = true;
    // Fills the queue to the five at which a local request is dropped. The sixth and seventh
    // entries below get in because they come from a peer and from a mod.
    for (int i = 0; i < 5; ++i) controller->DeleteMultiblockRequests.push_back({items[i], {}, {}, {}, true, 0});

    DeleteFromNetworkEventArgs peer;
    peer.MultiblockGuid = items[5]->GUID.ToString();
    EventBus::DispatchEvent("OnDeleteFromNetwork", peer);
    ASSERT_EQ(controller->DeleteMultiblockRequests.size(), 6u);
    // A deletion that came from a peer must not be announced again, or peers would keep sending it
    // to each other.
    EXPECT_FALSE(controller->DeleteMultiblockRequests.back().Announce);
    EventBus::DispatchEvent("OnDeleteFromNetwork", peer);
    EXPECT_EQ(controller->DeleteMultiblockRequests.size(), 6u) << "an item already waiting is not queued twice";

    ModBlockDeletedEventArgs mod;
    mod.Root = root;
    // The items stand at x = 0, 2, 4 and so on, so cell 12 belongs to items[6], the one item not
    // yet queued. Cell 1, used further down, is the gap between the first two items and gives the
    // error line.
    mod.Point = {12, 0, 0};
    EventBus::DispatchEvent("OnDeleteFromMod", mod);
    EXPECT_EQ(controller->DeleteMultiblockRequests.size(), 7u);
    mod.Point = {1, 0, 0};
    EventBus::DispatchEvent("OnDeleteFromMod", mod);
    EXPECT_EQ(Count("LUA ERROR: DELETE FROM MOD FAILED. no block in this point"), 1u);
    EXPECT_EQ(controller->DeleteMultiblockRequests.size(), 7u);
}

TEST_F(DeleteQueue, PeerRecordsAreCheckedBeforeAnythingIsDeleted) {
    Root* root = MakeRoot();
    MultiBlock* item = MakeItem(root, {0, 0, 0});
    struct Case {
        std::string item;
        std::vector<std::string> guids;
        std::vector<int32_t> ids, groups;
        const char* line;
        const char* why;
    };
    // Well formed but belonging to no item here, so it serves both as a valid entry in a split
    // list and as the GUID of an unknown item.
    const std::string good = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // The first two cases name the real item, so only their lists can cause the refusal: one GUID
    // and one id against no group, then equal lengths with a GUID that does not parse. The last
    // two leave the lists empty, so only the item lookup can fail.
    const Case cases[] = {
        {item->GUID.ToString(), {good}, {1}, {}, "delete from network dropped: split lists of unequal lengths",
         "parallel lists must have equal lengths"},
        {item->GUID.ToString(), {"not-a-guid"}, {1}, {2}, "delete from network dropped: bad root guid not-a-guid",
         "every split GUID must parse"},
        {good, {}, {}, {}, "mb not found!", "an unknown item"},
        {"garbage", {}, {}, {}, "mb not found!", "an item GUID that does not parse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        logged.clear();
        DeleteFromNetworkEventArgs args;
        args.MultiblockGuid = c.item;
        args.RootGuids = c.guids;
        args.OnlineIds = c.ids;
        args.GroupIds = c.groups;
        // No frame is stepped, so the log line and the unchanged IsDeleting show that the record
        // is refused while the event is being dispatched.
        EventBus::DispatchEvent("OnDeleteFromNetwork", args);
        EXPECT_EQ(Count(c.line), 1u);
        EXPECT_FALSE(controller->IsDeleting);
    }
    EXPECT_TRUE(root->GetMatrix().contains({0, 0, 0}));
}

TEST_F(DeleteQueue, AHitDuringADeletionRunsInTheFirstStepAfterIt) {
    Root* root = MakeRoot({0, 3, 0});
    MultiBlock* first = MakeItem(root, {0, 0, 0});
    MultiBlock* second = MakeItem(root, {6, 0, 0});
    // The raw pointers dangle once the items are destroyed. A Ref can still be tested then and
    // reads as false.
    Ref<MultiBlock> firstRef(first), secondRef(second);
    Frames(1);

    Aim(first->transform()->position());
    // Delete is followed by a step before anything is checked, since the ray is cast in that step
    // and not in the call. The camera must stay on the item until then.
    controller->Delete();
    Frames(1);
    ASSERT_TRUE(controller->IsDeleting) << "the eye's ray found the first item";
    Aim(second->transform()->position());
    controller->Delete();
    Frames(1);
    ASSERT_EQ(controller->DeleteByHitInfoRequests.size(), 1u);
    EXPECT_EQ(Count("added delete requests 0"), 1u);

    // Returns in the very frame in which the flag drops. The second hit is still queued at that
    // point, and it takes one more step to start it.
    StepUntilIdle();
    EXPECT_FALSE(controller->IsDeleting);
    EXPECT_EQ(controller->DeleteByHitInfoRequests.size(), 1u) << "waits for the next physics step";
    Frames(1);
    EXPECT_TRUE(controller->DeleteByHitInfoRequests.empty());
    EXPECT_TRUE(controller->IsDeleting) << "the queued hit started the second deletion";
    StepUntilIdle();
    Frames(1);
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(secondRef);
}

TEST_F(DeleteQueue, ARootDestroyedMidDeletionLeavesIsDeletingFalse) {
    Root* root = MakeRoot();
    MultiBlock* item = MakeItem(root, {0, 0, 0});
    MakeItem(root, {1, 0, 0});
    controller->DeleteMultiblock(item, true, {}, {}, {}, 0);
    ASSERT_TRUE(controller->IsDeleting);
    // Removes the Root at once, in the middle of the deletion. If IsDeleting stayed true after
    // that, later requests would only pile up in the queues. The pointers root and item must not
    // be used from here on.
    DestroyImmediate(root->gameObject());
    Frames(5);
    EXPECT_FALSE(controller->IsDeleting);

    // A queued request whose item has gone does nothing.
    controller->DeleteMultiblockRequests.push_back({nullptr, {}, {}, {}, true, 0});
    Frames(2);
    EXPECT_TRUE(controller->DeleteMultiblockRequests.empty());
    EXPECT_FALSE(controller->IsDeleting);
}

TEST_F(DeleteQueue, BearingAndDecorationHitsRemoveOnlyThemselves) {
    Root* root = MakeRoot();
    MultiBlock* item = MakeItem(root, {0, 0, 0});
    Block* block = item->Blocks[0].get();

    GameObject* bearingObject = GameObject::Create("Bearing");
    bearingObject->AddComponent<BoxCollider>();
    Bearing* bearing = bearingObject->AddComponent<Bearing>();
    bearing->RootObject = bearingObject;
    // The bearing is given its place before SetBearing, because its side follows from where it
    // stands relative to the block. Straight up by 0.3 makes it BlockSide::Up.
    bearingObject->transform()->SetPosition(block->transform()->position() + Vector3(0, 0.3f, 0));
    block->SetBearing(bearingObject);
    ASSERT_EQ(block->GetBearingBySide(BlockSide::Up), bearingObject);

    GameObject* tile = GameObject::Create("Tile", item->transform());
    auto* decoration = tile->AddComponent<Decoration>();
    decoration->MultiBlock = item;
    decoration->GUID = Guid::NewGuid();
    item->Decorations.emplace_back(decoration);
    // The collider sits on a child of the tile, so a hit reaches the decoration only through the
    // DecorationProxy next to it.
    GameObject* tileCollider = GameObject::Create("TileCollider", tile->transform());
    tileCollider->AddComponent<BoxCollider>();
    tileCollider->AddComponent<DecorationProxy>()->Decoration = decoration;

    std::vector<BearingNetworkArgs> bearings;
    std::vector<DecorationEventArgs> decorations;
    // The listeners write to the two vectors by reference. Being declared after them, the
    // subscriptions are destroyed before them.
    Subscription a = EventBus::AddListener("BearingDeleted", [&](const EventArgs& e) {
        bearings.push_back(*e.As<BearingNetworkArgs>());
    });
    Subscription b = EventBus::AddListener("DecorationRemoved", [&](const EventArgs& e) {
        decorations.push_back(*e.As<DecorationEventArgs>());
    });

    Ref<GameObject> bearingRef(bearingObject), tileRef(tile);
    controller->DeleteByHitInfo(HitOn(bearingObject), {0, -1, 0}, 0, 0);
    Frames(1);
    ASSERT_EQ(bearings.size(), 1u);
    EXPECT_EQ(bearings[0].MultiblockGuid, item->GUID.ToString());
    EXPECT_EQ(bearings[0].Side, BlockSide::Up);
    // The item has a single block, so its index in Blocks is 0.
    EXPECT_EQ(bearings[0].BlockIndex, 0);
    EXPECT_FALSE(bearingRef);
    EXPECT_FALSE(controller->IsDeleting) << "no item deletion";

    item->GetHash();
    controller->DeleteByHitInfo(HitOn(tileCollider), {0, -1, 0}, 0, 0);
    ASSERT_EQ(decorations.size(), 1u);
    EXPECT_EQ(decorations[0].MultiblockGuid, item->GUID.ToString());
    // The decoration can still be read here: it is already unlisted and announced, but its object
    // goes only with the frame stepped below.
    EXPECT_EQ(decorations[0].DecorationGuid, decoration->GUID.ToString());
    EXPECT_TRUE(item->Decorations.empty()) << "BeforeDestroy unlists it";
    Frames(1);
    EXPECT_FALSE(tileRef);
    EXPECT_TRUE(root->GetMatrix().contains({0, 0, 0})) << "the item stays";
}

TEST_F(DeleteQueue, ACannonShotDeletesAndPushesWithTheUnitDirection) {
    Root* root = MakeRoot({0, 3, 0});
    // Freed from its kinematic state and from gravity, the Root can get its velocity along z only
    // from the shot.
    root->Rigidbody->SetIsKinematic(false);
    root->Rigidbody->SetUseGravity(false);
    MultiBlock* target = MakeItem(root, {0, 0, 0});
    MakeItem(root, {4, 0, 0});
    Ref<MultiBlock> targetRef(target);
    Frames(1);
    GameObject* muzzle = GameObject::Create("Muzzle");
    // The muzzle stands 3 units in front of the item's centre and the box is 0.5 deep, so the near
    // face is 2.75 away. A ray of 2 falls short and one of 10 reaches it.
    const Vector3 from = target->transform()->position() + Vector3(0, 0, -3);
    muzzle->transform()->SetPositionAndRotation(from, Quaternion::LookRotation({0, 0, 1}));

    std::vector<std::string> announced;
    Subscription s = EventBus::AddListener("MultiblockDeleted", [&](const EventArgs& e) {
        announced.push_back(e.As<DeleteFromNetworkEventArgs>()->MultiblockGuid);
    });
    // Copied now because target no longer exists when the announcements are compared.
    const std::string guid = target->GUID.ToString();
    CannonShotEventArgs miss;
    miss.Muzzle = muzzle->transform();
    miss.RayLength = 2;  // short of the target
    miss.RecoilForce = 5;
    EventBus::DispatchEvent("OnCannonShoot", miss);
    EXPECT_FALSE(controller->IsDeleting);

    CannonShotEventArgs shot = miss;
    shot.RayLength = 10;
    EventBus::DispatchEvent("OnCannonShoot", shot);
    EXPECT_TRUE(controller->IsDeleting);
    StepUntilIdle();
    Frames(1);
    EXPECT_FALSE(targetRef);
    EXPECT_EQ(announced, std::vector<std::string>{guid});
    const Vector3 v = root->Rigidbody->velocity();
    EXPECT_GT(v.z, 0.0f) << "pushed along the shot";
    EXPECT_LT(v.z, 1.0f) << "by the unit direction, not the recoil force";
}

TEST_F(DeleteQueue, APeersBearingDeletionChecksItsCellAndSide) {
    Root* root = MakeRoot();
    MultiBlock* item = MakeItem(root, {0, 0, 0});
    Block* block = item->Blocks[0].get();
    GameObject* holder = GameObject::Create("BearingHolder");
    Bearing* bearing = GameObject::Create("Bearing", holder->transform())->AddComponent<Bearing>();
    // The bearing is a child of the holder and names it as RootObject, so a successful deletion
    // has to take the holder too, which holderRef watches.
    bearing->RootObject = holder;
    holder->transform()->SetPosition(block->transform()->position() + Vector3(0.3f, 0, 0));
    block->SetBearing(holder);
    // Read back from the bearing instead of written down, so the cases hold whichever side the
    // offset along x gives.
    const BlockSide side = bearing->Side;
    Ref<GameObject> holderRef(holder);

    struct Case {
        std::string item;
        int32_t index;
        int side;
        bool deletes;
    };
    // The refused cases come first because they need the bearing to exist, and the one that
    // deletes it comes last. With one block, indices 1 and -1 are both out of range. Side 7 is no
    // side at all, while the side after the real one is valid but has no bearing.
    const Case cases[] = {
        {item->GUID.ToString(), 1, static_cast<int>(side), false},
        {item->GUID.ToString(), -1, static_cast<int>(side), false},
        {item->GUID.ToString(), 0, 7, false},
        {"0f8fad5b-d9cb-469f-a165-70867728950e", 0, static_cast<int>(side), false},
        {item->GUID.ToString(), 0, (static_cast<int>(side) + 1) % 6, false},
        {item->GUID.ToString(), 0, static_cast<int>(side), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " side " + std::to_string(c.side));
        logged.clear();
        BearingNetworkArgs args;
        args.MultiblockGuid = c.item;
        args.BlockIndex = c.index;
        args.Side = static_cast<BlockSide>(c.side);
        EventBus::DispatchEvent("DeleteBearingFromNetwork", args);
        Frames(1);
        EXPECT_EQ(!holderRef, c.deletes);
        // Each refusal leaves exactly one line, and the successful deletion leaves none.
        EXPECT_EQ(Count("failed to delete bearing from network. not found"), c.deletes ? 0u : 1u);
    }
}
