/*
 * Checks how Root keeps items on a grid of half-unit cells, how its mass follows that grid, and
 * how its delayed events and hash clearing behave over engine steps. Most grid tests build a Root
 * and an item with the fixture, enter the item with Put or PutAndRecalculateMass, and then compare
 * the matrix, the seat lists and the Blocks with what was put in. The suite names are aliases of
 * one fixture, so they share its helpers. Nothing delayed happens until a test calls Engine::Step.
 */
#include "ModelFixture.h"

#include "core/EventBus.h"
#include "core/RootHooks.h"
#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "mods/RecalculateMassService.h"

using RootGrid = ModelFixture;

TEST_F(RootGrid, CellsAndPositions) {
    Root* root = MakeRoot();
    struct Case {
        Vector3 local;
        Point want;
        const char* why;
    };
    // A cell index is the local coordinate divided by 0.5 and floored. So 0.75 gives 1.5 and cell
    // 1, while -0.25 gives -0.5 and cell -1, where truncation would give 0. The value -0.5 lies
    // exactly on a face and gives -1, the cell above that face.
    const Case cases[] = {
        {{0.25f, 0.25f, 0.25f}, {0, 0, 0}, "a cell centre"},
        {{-0.25f, 0.75f, 0.2f}, {-1, 1, 0}, "floor, not truncation, below zero"},
        {{0.5f, 0.0f, -0.5f}, {1, 0, -1}, "a cell's lower face belongs to it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Root::CalculatePoint(*root->transform(), root->transform()->TransformPoint(c.local)), c.want);
    }
    // The way back yields the cell's centre, not its corner: (-1 + 0.5) * 0.5 = -0.25 and (2 +
    // 0.5) * 0.5 = 1.25.
    EXPECT_EQ(Root::LocalPositionFromPoint({-1, 0, 2}), Vector3(-0.25f, 0.25f, 1.25f));

    // A turned and moved Root keeps its own grid.
    root->transform()->SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    // The centre of (3,-2,5) is (1.75, -0.75, 2.75) in local space. It lies 0.25 from each face of
    // its cell, so the small float error of the rotation cannot tip the floor into a neighbouring
    // cell.
    const Vector3 world = root->transform()->TransformPoint(Root::LocalPositionFromPoint({3, -2, 5}));
    EXPECT_EQ(Root::CalculatePoint(*root->transform(), world), Point(3, -2, 5));
}

TEST_F(RootGrid, NeighbourPointRoundsHalvesToEven) {
    struct Case {
        Point from;
        Vector3 dir;
        Point want;
        const char* why;
    };
    // The sum is rounded, not the direction: 1 + 0.5 = 1.5 gives 2, while rounding 0.5 first would
    // give 0 and leave the point at 1. Rounding halves away from zero, as std::round does, would
    // fail the second row, because 0.5 would become 1 and -0.5 would become -1.
    const Case cases[] = {
        {{1, 1, 1}, {0.5f, -1.5f, 2.5f}, {2, 0, 4}, "1.5->2, -0.5->0, 3.5->4: halves to even"},
        {{0, 0, 0}, {0.5f, 1.5f, -0.5f}, {0, 2, 0}, "0.5->0, 1.5->2, -0.5->0"},
        {{0, 0, 0}, {0.4999f, 0.51f, -0.51f}, {0, 1, -1}, "away from the half"},
        {{2, 3, 4}, {0, 0, 1}, {2, 3, 5}, "a unit face direction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Root::NeighbourPoint(c.from, c.dir), c.want);
    }
}

TEST_F(RootGrid, PutFillsTheGridAndRefusesOverlaps) {
    Root* root = MakeRoot();
    // The offsets are relative to the item's cell, and Blocks keeps their order, so Blocks[1] is
    // the one expected at (1,0,0).
    MultiBlock* a = MakeItem(root, {0, 0, 0}, {{0, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(root->Put(*a, false));
    EXPECT_EQ(root->GetMatrix().size(), 2u);
    EXPECT_EQ(a->Blocks[1]->PointInRoot, Point(1, 0, 0));
    EXPECT_EQ(root->GetMatrix().Get({1, 0, 0}), a->Blocks[1].get());

    MultiBlock* seat = MakeItem(root, {5, 0, 0}, {{0, 0, 0}}, ItemType::DriverSeat);
    seat->gameObject()->AddComponent<DriverSeat>();
    ASSERT_TRUE(root->Put(*seat, false));
    EXPECT_EQ(root->DriverSeats.size(), 1u);
    // Taken after the first seat went in, so the refused item below is measured against a Root
    // that already holds a seat and its mesh.
    const size_t chunksBefore = root->MeshCombiner->ChunkCount();

    // One of its cells is taken: nothing of it is placed and it is destroyed.
    MultiBlock* b = MakeItem(root, {1, 0, 0}, {{0, 0, 1}, {0, 0, 0}}, ItemType::DriverSeat);
    // The item covers (1,0,1), which is free, and (1,0,0), which belongs to the first item. The
    // free cell is listed first on purpose: a Put that entered cells while still checking the rest
    // would leave (1,0,1) behind.
    b->gameObject()->AddComponent<DriverSeat>();
    // The Ref turns false once the item is destroyed. The raw pointer must not be read after the
    // refused Put, so the check goes through the Ref.
    Ref<MultiBlock> bRef(b);
    EXPECT_FALSE(root->Put(*b, false));
    EXPECT_FALSE(bRef) << "destroy instead of put";
    // Two cells of the first item plus one of the accepted seat.
    EXPECT_EQ(root->GetMatrix().size(), 3u);
    EXPECT_FALSE(root->GetMatrix().contains({1, 0, 1})) << "not even the free cell";
    EXPECT_EQ(root->DriverSeats.size(), 1u);
    EXPECT_EQ(root->MeshCombiner->ChunkCount(), chunksBefore);
}

TEST_F(RootGrid, TwoBlocksInOneCellLeaveNoStaleCell) {
    Root* root = MakeRoot();
    MultiBlock* other = MakeItem(root, {0, 0, 0});
    ASSERT_TRUE(root->Put(*other, false));
    // Both Blocks of this item fall into cell (3,0,0).
    MultiBlock* twin = MakeItem(root, {3, 0, 0}, {{0, 0, 0}, {0, 0, 0}});
    // A clash inside one item does not refuse it, unlike a clash with another item. The first
    // Block takes the cell and the second stays out of the grid, so the matrix grows by one and
    // not by two.
    ASSERT_TRUE(root->Put(*twin, false));
    EXPECT_EQ(twin->gameObject()->name(), "Itemx");
    Block* left = twin->Blocks[1].get();
    EXPECT_FALSE(left->IsInGrid());
    EXPECT_EQ(root->GetMatrix().size(), 2u);
    // The left-out Block's PointInRoot still reads (0,0,0), the other item's cell: removing it must not
    // take that cell from the grid.
    EXPECT_FALSE(root->RemoveCellOf(*left));
    EXPECT_EQ(root->GetMatrix().Get({0, 0, 0}), other->Blocks[0].get());
    // The Block that really holds the cell does free it, so the refusal above comes from ownership
    // of the cell and not from the item.
    EXPECT_TRUE(root->RemoveCellOf(*twin->Blocks[0]));
    EXPECT_FALSE(root->GetMatrix().contains({3, 0, 0}));
}

TEST_F(RootGrid, GetMultiBlocksIsDistinctInGridOrder) {
    Root* root = MakeRoot();
    MultiBlock* a = MakeItem(root, {0, 0, 0}, {{0, 0, 0}, {0, 1, 0}});
    MultiBlock* b = MakeItem(root, {2, 0, 0});
    ASSERT_TRUE(root->Put(*a, false));
    ASSERT_TRUE(root->Put(*b, false));
    // The first item fills two cells, so a plain walk over the cells would list it twice.
    EXPECT_EQ(root->GetMultiBlocks(), (std::vector<MultiBlock*>{a, b}));
}

TEST_F(RootGrid, MoveMultiblockToMovesCellsAndSeats) {
    Root* source = MakeRoot(true, "Source");
    Root* target = MakeRoot(true, "Target");
    MultiBlock* seat = MakeItem(source, {1, 2, 3}, {{0, 0, 0}, {0, 0, 1}}, ItemType::PassengerSeat);
    auto* passenger = seat->gameObject()->AddComponent<PassengerSeat>();
    ASSERT_TRUE(source->PutAndRecalculateMass(*seat, false));
    // A second item stays behind, so the checks after the move can tell a removal of just the
    // seat's cells from an emptied source grid.
    MultiBlock* stay = MakeItem(source, {0, 0, 0});
    ASSERT_TRUE(source->PutAndRecalculateMass(*stay, false));
    ASSERT_EQ(source->PassengerSeats.size(), 1u);

    source->MoveMultiblockTo(*seat, *target);
    EXPECT_EQ(seat->transform()->parent(), target->transform());
    EXPECT_EQ(seat->Root.get(), target);
    EXPECT_TRUE(source->PassengerSeats.empty());
    ASSERT_EQ(target->PassengerSeats.size(), 1u);
    EXPECT_EQ(target->PassengerSeats[0].get(), passenger);
    EXPECT_EQ(seat->Blocks[0]->PointInRoot, Point(1, 2, 3)) << "cells are kept";
    EXPECT_EQ(seat->Blocks[1]->PointInRoot, Point(1, 2, 4));
    EXPECT_EQ(seat->Blocks[1]->Root.get(), target);
    EXPECT_TRUE(target->GetMatrix().contains({1, 2, 4}));
    EXPECT_FALSE(source->GetMatrix().contains({1, 2, 3}));
    EXPECT_EQ(source->GetMatrix().size(), 1u);
    // Each cell weighs 1 here: the two moved cells give the target 2, and the one left gives the
    // source 1. The test asks for no recalculation itself, so the move has to update both bodies.
    EXPECT_FLOAT_EQ(target->Rigidbody->mass(), 2.0f);
    EXPECT_FLOAT_EQ(source->Rigidbody->mass(), 1.0f);
}

// A suspension's free joint takes the suspension's own saved anchor (not the source Root's) and
// hangs on the target's body.
TEST_F(RootGrid, MoveMultiblockToGivesASuspensionJointItsOwnAnchor) {
    Root* source = MakeRoot(true, "Source");
    Root* target = MakeRoot(true, "Target");
    // A decoy that differs from the item's own anchor, so taking the wrong one shows up in the
    // connectedAnchor check.
    source->SavedAnchor = {9, 9, 9};
    MultiBlock* suspension = MakeItem(source, {0, 0, 0}, {{0, 0, 0}}, ItemType::Suspension);
    ASSERT_TRUE(source->PutAndRecalculateMass(*suspension, false));
    GameObject* secondBase = GameObject::Create("SecondBase");
    secondBase->AddComponent<Rigidbody>();
    // The joint starts without a connected body, which is what makes it free and lets the first
    // move set its anchor.
    auto* joint = secondBase->AddComponent<ConfigurableJoint>();
    source->SuspensionJoints.emplace_back(joint);
    const Vector3 own(0.25f, 1.5f, -0.75f);
    // The hook is shared by the whole process and the lambda below captures this test's locals by
    // reference, so the old value is kept to be put back at the end.
    const auto before = RootHooks::SuspensionJoint;
    RootHooks::SuspensionJoint = [&](const MultiBlock& item) {
        if (&item == suspension) return RootHooks::SuspensionJointInfo{joint, own};
        return RootHooks::SuspensionJointInfo{};
    };

    source->MoveMultiblockTo(*suspension, *target);
    EXPECT_EQ(joint->connectedAnchor(), own);
    EXPECT_EQ(joint->connectedBody(), target->Rigidbody.get());
    EXPECT_TRUE(source->SuspensionJoints.empty());
    ASSERT_EQ(target->SuspensionJoints.size(), 1u);
    EXPECT_EQ(target->SuspensionJoints[0].get(), joint);

    // A joint that already hangs on a body keeps its anchor.
    joint->SetConnectedAnchor({1, 1, 1});
    target->MoveMultiblockTo(*suspension, *source);
    EXPECT_EQ(joint->connectedAnchor(), Vector3(1, 1, 1));
    // Only the anchor is kept on the second move; the body still changes to that of the new Root.
    EXPECT_EQ(joint->connectedBody(), source->Rigidbody.get());
    RootHooks::SuspensionJoint = before;
}

TEST_F(RootGrid, BusyWhileSeparatingOrDeleting) {
    Root* root = MakeRoot();
    EXPECT_FALSE(root->IsBusy());
    root->IsSeparating = true;
    EXPECT_TRUE(root->IsBusy());
    // Cleared first, so the next check rests on the deleting flag alone.
    root->IsSeparating = false;
    root->SetIsDeletingMultiblock(true);
    EXPECT_TRUE(root->IsBusy());
}

using RootMass = ModelFixture;

TEST_F(RootMass, MassFollowsCellCount) {
    Root* root = MakeRoot();
    for (int i = 0; i < 4; ++i) {
        MultiBlock* item = MakeItem(root, {i * 2, 0, 0}, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
        ASSERT_TRUE(root->PutAndRecalculateMass(*item, false));
    }
    EXPECT_FLOAT_EQ(root->Rigidbody->mass(), 12.0f);
    // This takes cells straight out of the matrix, which leaves the mass as it was until
    // RecalculateMass is called. Keys() is read again on each pass because Remove changes it. Five
    // cells cut across the three-cell items, so 12 - 5 = 7 can only come from counting cells, not
    // items.
    for (int i = 0; i < 5; ++i) root->GetMatrix().Remove(root->GetMatrix().Keys().back());
    root->RecalculateMass();
    EXPECT_FLOAT_EQ(root->Rigidbody->mass(), 7.0f);
}

TEST_F(RootMass, NormalizeMassHandsOverATenth) {
    struct Case {
        float own, other, wantOwn, wantOther;
        const char* why;
    };
    // The ratio is the hanging mass divided by the Root's own. For 100 and 5 the difference is 95,
    // so 9.5 moves and leaves 90.5 and 14.5. For 10 and 200 it is 190, so 19 moves the other way
    // and leaves 29 and 181. The sum stays the same, and both limits are exclusive.
    const Case cases[] = {
        {100, 5, 90.5f, 14.5f, "ratio 0.05 < 0.1: a tenth of the difference moves"},
        {100, 10, 100, 10, "ratio exactly 0.1 is left alone"},
        {10, 100, 10, 100, "ratio exactly 10 is left alone"},
        {10, 200, 29, 181, "ratio 20 > 10: mass flows back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Root* carrier = MakeRoot(true, "Carrier");
        GameObject* hangingGo = GameObject::Create("Hanging");
        auto* hangingBody = hangingGo->AddComponent<Rigidbody>();
        auto* joint = hangingGo->AddComponent<ConfigurableJoint>();
        // The joint sits on the hanging object and points at the carrier, so NormalizeMass has to
        // find the other body through the joint's own object.
        joint->SetConnectedBody(carrier->Rigidbody.get());
        carrier->BearingJoints.emplace_back(joint);
        carrier->Rigidbody->SetMass(c.own);
        hangingBody->SetMass(c.other);
        carrier->NormalizeMass();
        EXPECT_FLOAT_EQ(carrier->Rigidbody->mass(), c.wantOwn);
        EXPECT_FLOAT_EQ(hangingBody->mass(), c.wantOther);
    }
    Root* lonely = MakeRoot();
    lonely->Rigidbody->SetMass(42);
    lonely->NormalizeMass();
    EXPECT_FLOAT_EQ(lonely->Rigidbody->mass(), 42.0f) << "no joints, no change";
}

TEST_F(RootMass, CentreOfMassEventOnlyWhileTheBodyLives) {
    int events = 0;
    Subscription sub = EventBus::AddListener("CenterOfMassChanged", [&](const EventArgs&) { ++events; });
    Root* kept = MakeRoot(true, "Kept");
    Root* lost = MakeRoot(true, "Lost");
    kept->ResetCenterOfMass();
    lost->ResetCenterOfMass();
    Engine::Step(0.02f);
    DestroyImmediate(lost->gameObject());
    // Another 0.6 seconds give the delayed event time to fire. The total of one also shows that
    // the first step was too short for it, or the lost Root would have been counted as well.
    for (int i = 0; i < 30; ++i) Engine::Step(0.02f);
    EXPECT_EQ(events, 1) << "a Root whose body was destroyed raises nothing";
}

using RootHash = ModelFixture;

TEST_F(RootHash, DelayedClearWaitsTwoPhysicsStepsAndTouches) {
    // With the fixed step equal to the step passed to Engine::Step, each call below stands for one
    // physics step.
    Time::SetFixedDeltaTime(0.02f);
    Root* root = MakeRoot();
    Engine::Step(0.02f);
    root->HashDirty = false;  // as a hash read leaves it
    const float before = root->ModificationTime;
    root->ClearCachedHashDelayed();
    Engine::Step(0.02f);  // one physics step
    EXPECT_FALSE(root->HashDirty) << "not after one step";
    Engine::Step(0.02f);
    EXPECT_TRUE(root->HashDirty);
    EXPECT_GT(root->ModificationTime, before) << "touched: a peer's differing hash waits again";
}
