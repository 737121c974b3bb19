/*
 * Drives a bearing's hinge through a real Bullet joint and checks how the child body turns. The
 * fixture puts a bearing on a block's Up face and a joint in that face's slot; calls on the block,
 * the connection rules or a device then change the joint's drives and targets, and Seconds steps
 * the engine until the body has followed. One plain test needs no joint: it covers how a bearing
 * picks its face and leaves its Root. Checks on values written to the joint are mostly exact,
 * while those on the simulated motion allow a tolerance.
 */
#include "../SignalScene.h"

#include <cmath>

#include "app/services/GameConstants.h"
#include "blocks/controller/Controller.h"
#include "blocks/engines/GasEngine.h"
#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/components/DriverSeat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace {

// A kinematic carrying Root with one block; a bearing on the block's top face; a 1 kg child Root
// above it held by a real joint that leaves only the angular Y motion free (the Up face's axis).
class BearingOnJoint : public SignalScene {
protected:
    // Also set as the fixed delta time in SetUp, so the frame time and the physics step stay
    // equal.
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        SignalScene::SetUp();
        Time::SetFixedDeltaTime(kStep);
        GameObject* baseObject = GameObject::Create("Base");
        baseBody = baseObject->AddComponent<Rigidbody>();
        baseBody->SetIsKinematic(true);
        base = baseObject->AddComponent<Root>();
        GameObject* itemObject = GameObject::Create("Item", baseObject->transform());
        item = itemObject->AddComponent<MultiBlock>();
        GameObject* cell = GameObject::Create("Cell", itemObject->transform());
        cell->transform()->SetLocalPosition({0.25f, 0.25f, 0.25f});
        block = cell->AddComponent<Block>();
        // The links are set by hand before SetBearing runs below, because SetBearing enters the
        // bearing in the Bearings list of the block's Root.
        block->Root = base;
        block->MultiBlock = item;
        item->Blocks.emplace_back(block);

        std::tie(bearing, bearingPoint) = MakeBearing();
        // The block's centre is at y 0.25, so the bearing sits 0.3 above it with no offset in X or
        // Z, which makes Up the nearest face. The joint must go into the slot of that same face.
        bearing->transform()->SetPosition({0.25f, 0.55f, 0.25f});
        block->SetBearing(bearing->gameObject());

        GameObject* childObject = GameObject::Create("Child");
        childObject->transform()->SetPosition({0.25f, 1.0f, 0.25f});
        childObject->AddComponent<BoxCollider>()->SetSize({1, 0.5f, 0.2f});
        childBody = childObject->AddComponent<Rigidbody>();
        childBody->SetMass(1);
        // Damping would slow the free spin, and FreePresetSpinsFreely expects 4 rad/s to last for
        // two seconds.
        childBody->SetAngularDrag(0);
        child = childObject->AddComponent<Root>();
        joint = childObject->AddComponent<ConfigurableJoint>();
        joint->SetConnectedBody(baseBody);
        joint->SetMassScale(1);
        // Five of the six motions are locked here, so whatever the child does afterwards is a turn
        // about Y.
        for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion,
                         &ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularZMotion})
            (joint->*set)(ConfigurableJointMotion::Locked);
        joint->SetAngularYMotion(ConfigurableJointMotion::Free);
        // The hinge point is the block's centre seen from the child: 0.25 - 1.0 gives (0, -0.75,
        // 0). Any other anchor would make the locked linear motions pull the child away from its
        // starting place.
        joint->SetAnchor(childObject->transform()->InverseTransformPoint(block->transform()->position()));
        joint->SetAngularXDrive(GameConstants::FreeBearingDrive);
        joint->SetAngularYZDrive(GameConstants::FreeBearingDrive);
        block->SetJointBySide(BlockSide::Up, joint);
    }
    static void Seconds(float s) {
        // Rounded rather than truncated, because s / kStep in floats may land just below a whole
        // number and lose a step; 2.5 s gives 125 steps.
        for (int i = 0, n = static_cast<int>(std::lround(s / kStep)); i < n; ++i) Engine::Step(kStep);
    }

    Rigidbody* baseBody = nullptr;
    Root* base = nullptr;
    MultiBlock* item = nullptr;
    Block* block = nullptr;
    Bearing* bearing = nullptr;
    Connection* bearingPoint = nullptr;
    Rigidbody* childBody = nullptr;
    Root* child = nullptr;
    ConfigurableJoint* joint = nullptr;
};

TEST(BearingSide, NearestFaceWithTiesGoingXThenYThenZ) {
    // A plain TEST gets no fixture, so the scene is cleared here and again at the end.
    Engine::Reset();
    struct Case {
        Vector3 offset;
        BlockSide want;
        const char* why;
    };
    // Root and block stay at the origin, so each offset is the bearing's position relative to the
    // block. The largest absolute component picks the axis and its sign picks the face: (0, -0.3,
    // 0.1) has 0.3 in Y against 0.1 in Z, hence Bottom.
    const Case cases[] = {
        {{0, 0.3f, 0}, BlockSide::Up, "above"},
        {{0, -0.3f, 0.1f}, BlockSide::Bottom, "below"},
        {{0.3f, 0.3f, 0}, BlockSide::Right, "tie of X and Y: X"},
        {{0, 0.3f, -0.3f}, BlockSide::Up, "tie of Y and Z: Y"},
        {{-0.3f, 0, 0.3f}, BlockSide::Left, "tie of X and Z: X"},
        {{0, 0, -0.3f}, BlockSide::Back, "behind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GameObject* rootObject = GameObject::Create("Root");
        auto* root = rootObject->AddComponent<Root>();
        auto* block = GameObject::Create("Cell", rootObject->transform())->AddComponent<Block>();
        block->Root = root;
        GameObject* b = GameObject::Create("Bearing");
        auto* bearing = b->AddComponent<Bearing>();
        b->transform()->SetPosition(c.offset);
        block->SetBearing(b);
        EXPECT_EQ(bearing->Side, c.want);
        EXPECT_EQ(bearing->ParentBlock.get(), block);
        EXPECT_EQ(block->GetBearingBySide(c.want), b);
        ASSERT_EQ(root->Bearings.size(), 1u);
        DestroyImmediate(b);
        // Either outcome is accepted: the entry is gone, or it remains but its reference reads as
        // null.
        EXPECT_TRUE(root->Bearings.empty() || root->Bearings[0].get() == nullptr)
            << "a destroyed bearing leaves its Root's list";
    }
    Engine::Reset();
}

TEST_F(BearingOnJoint, FreePresetSpinsFreely) {
    ASSERT_EQ(bearing->Side, BlockSide::Up);
    // Ten steps let the joint settle before the spin is given, so that the settling does not count
    // against the speed.
    Seconds(0.2f);
    childBody->SetAngularVelocity({0, 4, 0});
    Seconds(2);
    EXPECT_NEAR(childBody->angularVelocity().y, 4.0f, 0.1f) << "no drive torque on a free bearing";
    EXPECT_NEAR(Vector3::Distance(childBody->transform()->position(), {0.25f, 1.0f, 0.25f}), 0.0f, 0.01f);
}

TEST_F(BearingOnJoint, EnginePresetTurnsAtTheTargetSpeed) {
    GameObject* engineItem = GameObject::Create("Engine");
    auto* engine = engineItem->AddComponent<GasEngine>();
    Connection* enginePoint = MakePoint(ItemType::Engine, false, true, engineItem);
    rules().Connect(*enginePoint, *bearingPoint);
    EXPECT_EQ(joint->angularYZDrive(), GameConstants::EngineBearingDrive);
    EXPECT_EQ(joint->angularXDrive(), GameConstants::EngineBearingDrive);
    // The speed is set after connecting, so the change has to travel from the engine over the link
    // to the joint.
    engine->SetMaxSpeed(3);
    Seconds(1.5f);
    EXPECT_EQ(joint->targetAngularVelocity(), Vector3(0, 3, 0)) << "face direction x speed x multiplier";
    EXPECT_NEAR(childBody->angularVelocity().y, 3.0f, 0.05f);

    // The multiplier flips the sign for this face only, turning the target from 3 to -3 while the
    // engine's own speed stays at 3. The body needs the next 75 steps to brake and spin up the
    // other way.
    block->ToggleMultiplier(BlockSide::Up);
    Seconds(1.5f);
    EXPECT_NEAR(childBody->angularVelocity().y, -3.0f, 0.05f) << "reversed face";

    // No step follows the disconnect, so the zero speed and the free drive have to be written
    // within the call itself.
    rules().Disconnect(*enginePoint, *bearingPoint);
    EXPECT_EQ(joint->targetAngularVelocity(), Vector3::zero) << "released: speed 0";
    EXPECT_EQ(joint->angularXDrive(), GameConstants::FreeBearingDrive);
}

TEST_F(BearingOnJoint, SeatAndControllerPresetsHoldAnAngle) {
    struct Case {
        bool controller;
        const char* why;
    };
    for (const Case c : {Case{false, "seat"}, Case{true, "controller"}}) {
        SCOPED_TRACE(c.why);
        // Each case needs a bearing without the previous case's link. Rebuilding the scene
        // replaces the fixture's pointers too, so nothing fetched before this point may be used
        // after it.
        TearDown();
        SetUp();
        Controller* controller = nullptr;
        if (c.controller) {
            GameObject* cItem = GameObject::Create("Controller");
            controller = cItem->AddComponent<Controller>();
            rules().Connect(*MakePoint(ItemType::Controller, false, true, cItem), *bearingPoint);
            EXPECT_EQ(joint->angularXDrive(), GameConstants::ControllerBearingDrive);
            ASSERT_TRUE(controller->SetTasks(0, std::vector<int32_t>{30}));
            controller->ApplySettings();  // no steps: held at the start angle every physics step
        } else {
            GameObject* seatItem = GameObject::Create("Seat");
            auto* seat = seatItem->AddComponent<DriverSeat>();
            rules().Connect(*MakePoint(ItemType::DriverSeat, false, false, seatItem), *bearingPoint);
            EXPECT_EQ(joint->angularXDrive(), GameConstants::SeatBearingDrive);
            seat->WheelRotation = 30;  // the seat turns its bearings to it every physics step
        }
        Seconds(2.5f);
        // The target shows what was commanded; the measured angle below shows that the drive
        // really brought the body there. The low speed then tells a held hinge from one that is
        // just passing 30 degrees.
        EXPECT_EQ(joint->targetRotation(), Quaternion::AngleAxis(30, Vector3::up));
        EXPECT_NEAR(joint->currentAngles().y, 30.0f, 1.0f);
        EXPECT_LT(childBody->angularVelocity().magnitude(), 0.05f) << "held, not turning";
    }
}

// Halfway between the start (0) and the first step (90): the controller holds the hinge at 45.
TEST_F(BearingOnJoint, AControllerHalfwayThroughItsFirstStepHoldsTheMidAngle) {
    GameObject* cItem = GameObject::Create("Controller");
    auto* controller = cItem->AddComponent<Controller>();
    rules().Connect(*MakePoint(ItemType::Controller, false, true, cItem), *bearingPoint);
    ASSERT_TRUE(controller->SetTasks(0, std::vector<int32_t>{0, 90}));
    controller->ApplySettings();
    controller->SetIsLooped(true);  // off and looped: the position stays where it is
    // Written after ApplySettings and SetIsLooped, so neither call can replace it. The fraction
    // 0.5 lies between the angles 0 and 90, which gives 0 + 0.5 * (90 - 0) = 45.
    controller->CurrentPosition = 1.5f;
    Seconds(2.5f);
    // A position that crept on during the 125 steps would move the held angle with it, so it is
    // checked before the angle.
    EXPECT_FLOAT_EQ(controller->CurrentPosition, 1.5f);
    EXPECT_NEAR(joint->currentAngles().y, 45.0f, 1.0f);
    EXPECT_LT(childBody->angularVelocity().magnitude(), 0.05f);
}

TEST_F(BearingOnJoint, DrivesAreWrittenOnlyOnChange) {
    block->SetSpeed(BlockSide::Up, 2);
    ASSERT_EQ(joint->targetAngularVelocity(), Vector3(0, 2, 0));
    // A write the joint did not make would be undone by the next same-valued call only if it wrote.
    joint->SetTargetAngularVelocity({0, 2.0000001f, 0});
    const Vector3 before = joint->targetAngularVelocity();
    block->SetSpeed(BlockSide::Up, 2.0000001f);
    EXPECT_EQ(joint->targetAngularVelocity().y, before.y);
    block->SetSpeed(BlockSide::Bottom, 5);  // no joint on that face: nothing

    // A new angle is compared with the one last written. Against 10, the step to 10.05 is too
    // small to write and the step to 10.2 is large enough, so the threshold lies between 0.05 and
    // 0.2 degrees.
    block->SetBearingRotation(BlockSide::Up, 10);
    const Quaternion written = joint->targetRotation();
    block->SetBearingRotation(BlockSide::Up, 10.05f);
    // A turn about Y shows in the quaternion's y, sin(5°) = 0.0872 for 10 degrees. Writing 10.05
    // would give about 0.0876, so exact equality notices it.
    EXPECT_EQ(joint->targetRotation().x, written.x) << "0.05 degree: untouched";
    EXPECT_EQ(joint->targetRotation().y, written.y);
    block->SetBearingRotation(BlockSide::Up, 10.2f);
    EXPECT_NEAR(Quaternion::Angle(joint->targetRotation(), written), 0.2f, 0.02f) << "0.2 degree: written";
}

}  // namespace
