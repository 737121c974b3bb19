/*
 * Builds a drivable car out of physics bodies and joints, then checks that it stands still while
 * its engine is off and rolls along its heading once the switch goes on. SetUp makes the ground,
 * chassis and engine, then the four wheels, and last the switch; the signal rules link switch to
 * engine and engine to bearings. AddWheel reads the chassis, its body and the engine's connection
 * point, so those must be set before the first wheel is added. The test advances simulated time
 * through Seconds, which uses the same step length that SetUp sets as the fixed delta time.
 */
#include "../SignalScene.h"

#include <cmath>

#include "app/services/GameConstants.h"
#include "blocks/engines/GasEngine.h"
#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

// A four-wheeled car on the ground: a chassis Root with a block at each corner, a bearing on each
// block's outer face and a wheel Root on each bearing, held by a real joint that turns only about X.
// One engine drives the four bearings; a switch feeds the engine.
class Car : public SignalScene {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        SignalScene::SetUp();
        Time::SetFixedDeltaTime(kStep);
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 thick and centred at -0.5, so its top face lies at y = 0.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({60, 1, 60});

        GameObject* chassisObject = GameObject::Create("Chassis");
        // The cells sit at the chassis's own height, so the wheel centres are at 0.32 too. That
        // equals the wheel radius: the wheels just touch the ground, while the underside of the
        // chassis stays at 0.32 - 0.15 = 0.17.
        chassisObject->transform()->SetPosition({0, 0.32f, 0});
        chassisObject->AddComponent<BoxCollider>()->SetSize({2.0f, 0.3f, 2.0f});
        chassisBody = chassisObject->AddComponent<Rigidbody>();
        chassisBody->SetMass(4);
        chassis = chassisObject->AddComponent<Root>();
        GameObject* itemObject = GameObject::Create("Frame", chassisObject->transform());
        auto* item = itemObject->AddComponent<MultiBlock>();

        GameObject* engineItem = GameObject::Create("Engine");
        engine = engineItem->AddComponent<GasEngine>();
        enginePoint = MakePoint(ItemType::Engine, false, true, engineItem);
        engine->SignalReceiver = enginePoint->GetComponent<MultiSignalReceiver>();
        engine->Init();
        engine->SetMaxSpeed(4);

        for (const float x : {-0.75f, 0.75f})
            for (const float z : {-0.75f, 0.75f}) AddWheel(*item, x, z);
        std::tie(sw, switchPoint) = MakeSwitch();
        rules().Connect(*switchPoint, *enginePoint);
    }

    void AddWheel(MultiBlock& item, float x, float z) {
        // The sign of x picks both the face and the outward direction, and the two must agree: x =
        // -0.75 gives the left face and offsets towards -X.
        const BlockSide side = x < 0 ? BlockSide::Left : BlockSide::Right;
        const float out = x < 0 ? -1.0f : 1.0f;
        GameObject* cell = GameObject::Create("Cell", item.transform());
        cell->transform()->SetLocalPosition({x, 0, z});
        Block* block = cell->AddComponent<Block>();
        block->Root = chassis;
        block->MultiBlock = &item;
        item.Blocks.emplace_back(block);
        blocks.push_back(block);

        auto [bearing, point] = MakeBearing();
        // For x = 0.75 the bearing lands at 1.05, just outside the chassis side at 1.0, and the
        // wheel centre further down at 1.30.
        bearing->transform()->SetPosition(cell->transform()->position() + Vector3(0.3f * out, 0, 0));
        block->SetBearing(bearing->gameObject());

        GameObject* wheelObject = GameObject::Create("Wheel");
        wheelObject->transform()->SetPosition(cell->transform()->position() + Vector3(0.55f * out, 0, 0));
        wheelObject->AddComponent<SphereCollider>()->SetRadius(0.32f);
        auto* wheelBody = wheelObject->AddComponent<Rigidbody>();
        wheelBody->SetMass(1);
        wheelObject->AddComponent<Root>();
        auto* joint = wheelObject->AddComponent<ConfigurableJoint>();
        joint->SetConnectedBody(chassisBody);
        // The loop goes over pointers to the setters and locks all three shifts and the turns
        // about Y and Z, so that the turn about X is the one motion left to the wheel.
        for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion,
                         &ConfigurableJoint::SetAngularYMotion, &ConfigurableJoint::SetAngularZMotion})
            (joint->*set)(ConfigurableJointMotion::Locked);
        joint->SetAngularXMotion(ConfigurableJointMotion::Free);
        // The anchor is given in the wheel's own space. The bearing is 0.25 nearer to the chassis
        // than the wheel centre, so a right wheel gets (-0.25, 0, 0). That point lies on the X
        // axis through the wheel centre, so turning spins the wheel in place instead of swinging
        // it round.
        joint->SetAnchor(wheelObject->transform()->InverseTransformPoint(bearing->transform()->position()));
        joint->SetAngularXDrive(GameConstants::FreeBearingDrive);
        joint->SetAngularYZDrive(GameConstants::FreeBearingDrive);
        block->SetJointBySide(side, joint);
        rules().Connect(*enginePoint, *point);
    }

    static void Seconds(float s) {
        // Rounding matters here: s / kStep may come out just below a whole number, and a plain
        // cast would then drop a step. One second gives 50 steps.
        for (int i = 0, n = static_cast<int>(std::lround(s / kStep)); i < n; ++i) Engine::Step(kStep);
    }

    Rigidbody* chassisBody = nullptr;
    Root* chassis = nullptr;
    GasEngine* engine = nullptr;
    Connection* enginePoint = nullptr;
    Switcher* sw = nullptr;
    Connection* switchPoint = nullptr;
    std::vector<Block*> blocks;
};

TEST_F(Car, RollsAlongItsHeadingWhenItsSwitchGoesOn) {
    // The left faces point along -X: reversing them makes all four wheels turn the same way.
    for (Block* b : blocks)
        if (b->GetBearingBySide(BlockSide::Left)) b->ToggleMultiplier(BlockSide::Left);
    ASSERT_EQ(engine->Bearings.size(), 4u);
    EXPECT_FALSE(engine->IsOn()) << "the linked switch is off";
    // This second lets the car settle on its wheels, so that the start position holds no movement
    // from the first contact with the ground.
    Seconds(1);
    const Vector3 start = chassis->transform()->position();
    EXPECT_LT(chassisBody->velocity().magnitude(), 0.05f) << "standing while off";

    sw->SetIsOn(true);
    EXPECT_EQ(engine->CurrentSpeed, 4.0f);
    Seconds(3);
    const Vector3 moved = chassis->transform()->position() - start;
    const Vector3 heading = chassis->transform()->forward();
    // The movement is split into a part along the heading and a remainder. The absolute value is
    // used because the test accepts rolling forwards or backwards; for 2 units along the heading,
    // the remainder must stay below 0.5.
    const float along = Vector3::Dot(moved, heading);
    EXPECT_GT(std::fabs(along), 1.5f) << "rolled along its heading";
    EXPECT_LT((moved - heading * along).magnitude(), 0.25f * std::fabs(along)) << "and not sideways";
    EXPECT_NEAR(chassis->transform()->up().y, 1.0f, 0.05f) << "on its wheels";
}

}  // namespace
