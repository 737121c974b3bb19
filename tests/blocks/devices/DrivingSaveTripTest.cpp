/*
 * Takes a small machine with driving devices through a level save and restore, then compares
 * settings, links and spring behaviour. The suspension builds a second Root joined to the machine,
 * so one machine is saved as two dynamic records beside the ground. Coroutines on a host object
 * write the three records while the Engine is stepped. After a reset the restore has to join the
 * two Roots again instead of building another second part. The spring's mean height, measured
 * before the save and after the restore, shows that the joint also behaves the same.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "core/Block.h"
#include "blocks/BlockDevices.h"
#include "core/bearings/JointData.h"
#include "blocks/connections/ConnectionRules.h"
#include "core/connections/SignalSender.h"
#include "blocks/controller/Controller.h"
#include "blocks/engines/HoverEngine.h"
#include "blocks/engines/JetEngine.h"
#include "blocks/sensor/Sensor.h"
#include "blocks/suspension/Suspension.h"
#include "blocks/suspension/SuspensionJointCase.h"
#include "blocks/suspension/SuspensionSecondBase.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "saves/restore/LevelRestorer.h"
#include "core/templates/ItemTemplates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "saves/RootSerializer.h"
#include "tests/saves/restore/TemplateSaveTrip.h"

namespace {

using restore_test::DeviceAt;
using Host = restore_test::TripHost;

// Used both as the fixed delta time and as the length of each Engine step, so measurements before
// and after the restore run at the same rate.
constexpr float kStep = 0.02f;

// A machine standing on a slab: a wooden base with a suspension on top, a jet, a hover engine, a
// sensor and a controller beside it. It goes through a level save and back.
class DrivingSaveTrip : public ::testing::Test {
protected:
    // Register comes last because it creates the slab in the scene, and a reset after it would
    // destroy that again.
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        Time::SetFixedDeltaTime(kStep);
        JointData::SuspensionCase = &SuspensionJointCase;  // as the composition root installs it
        Register();
    }
    // Both static pointers are cleared here; rules_ itself is destroyed only after TearDown, so
    // its pointer must be gone by then.
    void TearDown() override {
        JointData::SuspensionCase = nullptr;
        ConnectionRules::SetInstance(nullptr);
        BlockDevices::UnregisterAll();
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }
    void Register() {
        BlockDevices::RegisterAll();
        ItemTemplates::RegisterAll();
        rules_ = std::make_unique<ConnectionRules>();
        ConnectionRules::SetInstance(rules_.get());
        // The slab belongs to the scene and is lost in a reset, so it is built here to give the
        // restored machine the same floor. With a height of 1 and its centre at -0.5, its top lies
        // at y = 0.
        GameObject* slab = GameObject::Create("Slab");
        slab->transform()->SetPosition({0, -0.5f, 0});
        slab->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(kStep);
    }
    // Puts a template item into a Root at a grid point. The local position is relative to the
    // parent, so the item is created directly under the Root's transform. A refused Put marks the
    // test failed, but the item is still returned and the test runs on.
    static MultiBlock* Place(Root& root, ItemType type, Point at) {
        GameObject* go = Instantiate(ItemTemplates::PathOf(type), root.transform());
        go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(at));
        auto* item = go->GetComponent<MultiBlock>();
        item->SetRoot(&root);
        EXPECT_TRUE(root.PutAndRecalculateMass(*item, false));
        return item;
    }
    // The second base's height above the carrying Root, along the carrying Root's up.
    static float Offset(const Suspension& s) {
        // Measuring in the carrying Root's own space keeps any movement or tilt of the whole
        // machine out of the result.
        const Root* carrying = s.GetComponentInParent<MultiBlock>(true)->Root.get();
        return carrying->transform()->InverseTransformPoint(s.SecondBaseTransform->position()).y;
    }
    // The spring is lightly damped (0.9): its rest is the mean over many of its short periods.
    static float MeanOffset(const Suspension& s) {
        // Reading the mean moves the scene on by 200 steps: 100 steps, or 2 seconds, to settle and
        // 100 more to average over.
        Steps(100);
        float sum = 0;
        for (int i = 0; i < 100; ++i) {
            Steps(1);
            sum += Offset(s);
        }
        return sum / 100;
    }

    std::unique_ptr<ConnectionRules> rules_;
};

TEST_F(DrivingSaveTrip, DevicesComeBackAndTheSuspensionSpringsAsBefore) {
    GameObject* groundObject = GameObject::Create("Ground");
    groundObject->SetTag("Terrain");
    Root* ground = groundObject->AddComponent<Root>();

    GameObject* machineObject = GameObject::Create("Machine");
    machineObject->transform()->SetPosition({0, 0.01f, 0});
    auto* body = machineObject->AddComponent<Rigidbody>();
    Root* machine = machineObject->AddComponent<Root>();
    machine->Rigidbody = body;
    // The machine is built from the bottom up: each device goes directly above an item already
    // placed, the sensor over the jet and the controller over the hover engine.
    Place(*machine, ItemType::WoodBlock, {0, 0, 0});
    Place(*machine, ItemType::WoodBlock, {1, 0, 0});
    Place(*machine, ItemType::WoodBlock, {2, 0, 0});
    Suspension* suspension = Place(*machine, ItemType::Suspension, {0, 1, 0})->GetComponent<Suspension>();
    JetEngine* jet = Place(*machine, ItemType::Thruster, {1, 1, 0})->GetComponent<JetEngine>();
    HoverEngine* hover = Place(*machine, ItemType::HoverEngine, {2, 1, 0})->GetComponent<HoverEngine>();
    Sensor* sensor = Place(*machine, ItemType::Sensor, {1, 2, 0})->GetComponent<Sensor>();
    Controller* controller = Place(*machine, ItemType::Controller, {2, 2, 0})->GetComponentInChildren<Controller>();
    Steps(1);  // the suspension builds its second part
    ASSERT_TRUE(suspension->ConfigurableJoint);
    suspension->SetStiffness(1500);
    jet->IsDriverSeatConnected = true;
    jet->SetMaxForce(12.5f);
    hover->SetHoverLevel(2.5f);
    sensor->SwitchMode = true;
    sensor->RayLength = 4;
    sensor->SetIsOn(true);
    controller->SetSpeed(0.25f);
    controller->SetIsLooped(true);
    controller->CurrentPosition = 2.5f;
    // Measured with the stiffness already set, as the baseline for the restored spring. The
    // expected height is 1.25 - 0.01 - 0.00654 = 1.23346, and the check allows 0.002 either way.
    const float offsetBefore = MeanOffset(*suspension);
    // Its weight of 1 past the limit of 0.01: 9.81 / 1500 further down from 0.5 above the suspension.
    EXPECT_NEAR(offsetBefore, 1.25f - 0.01f - 9.81f / 1500, 2e-3f);
    // The joint sits on the second part's object, so asking it for a Root gives the second part
    // and not the machine.
    Root* second = suspension->ConfigurableJoint->GetComponent<Root>();
    ASSERT_NE(second, nullptr);
    // Copied into a local string because the suspension does not survive the reset.
    const std::string secondBaseGuid = suspension->SecondBaseGUID;

    LevelSave save;
    save.Version = 5;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    // One count each for the ground, the machine and the second part. The callbacks write to save
    // and pending by reference, so both must stay in place until the count reaches 0.
    int pending = 3;
    host->StartCoroutine(RootSerializer::SerializeRootRoutine(*ground, [&](RootSave r) {
        save.GroundRoot = std::move(r);
        --pending;
    }));
    for (Root* dynamic : {machine, second})
        host->StartCoroutine(RootSerializer::DynamicRootRoutine(*dynamic, [&](RootSave r) {
            save.DynamicRoots.push_back(std::move(r));
            --pending;
        }));
    // The step limit turns a routine that never finishes into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 40 && pending > 0; ++i) Engine::Step(kStep);
    ASSERT_EQ(pending, 0);
    ASSERT_EQ(save.DynamicRoots.size(), 2u);
    // The record is chosen by GUID, so the test does not depend on which of the two routines
    // finishes first.
    const RootSave& secondRecord = save.DynamicRoots[0].GUID == second->GUID.ToString() ? save.DynamicRoots[0]
                                                                                         : save.DynamicRoots[1];
    EXPECT_EQ(secondRecord.SuspensionSecondBaseGUID, secondBaseGuid);
    ASSERT_TRUE(secondRecord.Joint.has_value());

    const SerializableGuid machineGuid = machine->GUID;  // the reset destroys the machine
    Engine::Reset();
    Register();
    Root* restoredGround = GameObject::Create("Ground")->AddComponent<Root>();
    restoredGround->gameObject()->SetTag("Terrain");
    ASSERT_TRUE(restore_test::RestoreLevel(save, *restoredGround, 400, kStep));

    // The restored machine is a new object; the GUID copied before the reset identifies it among
    // the Roots in the scene.
    Root* restored = nullptr;
    for (Root* r : GameObject::FindObjectsOfType<Root>())
        if (r->GUID == machineGuid) restored = r;
    ASSERT_NE(restored, nullptr);
    auto* newJet = DeviceAt<JetEngine>(*restored, {1, 1, 0});
    auto* newHover = DeviceAt<HoverEngine>(*restored, {2, 1, 0});
    auto* newSensor = DeviceAt<Sensor>(*restored, {1, 2, 0});
    auto* newController = DeviceAt<Controller>(*restored, {2, 2, 0});
    auto* newSuspension = DeviceAt<Suspension>(*restored, {0, 1, 0});
    ASSERT_TRUE(newJet && newHover && newSensor && newController && newSuspension);
    EXPECT_TRUE(newJet->IsDriverSeatConnected);
    EXPECT_EQ(newJet->MaxForce(), 12.5f);
    // Neither the jet nor the hover engine was switched on before the save, so both must come back
    // off.
    EXPECT_FALSE(newJet->IsOn());
    EXPECT_EQ(newHover->HoverLevel(), 2.5f);
    EXPECT_FALSE(newHover->IsOn());
    EXPECT_TRUE(newSensor->SwitchMode);
    EXPECT_EQ(newSensor->RayLength, 4);
    EXPECT_TRUE(newSensor->IsOn());
    EXPECT_TRUE(newSensor->SignalSender->IsOn()) << "restored through the setter";
    EXPECT_EQ(newController->Speed(), 0.25f);
    EXPECT_TRUE(newController->IsLooped());
    EXPECT_FLOAT_EQ(newController->CurrentPosition, 2.5f);

    EXPECT_FALSE(newSuspension->Send);
    EXPECT_EQ(newSuspension->SecondBaseGUID, secondBaseGuid);
    ASSERT_TRUE(newSuspension->ConfigurableJoint) << "the second part's joint was handed over";
    ASSERT_TRUE(newSuspension->SpringEnd);
    EXPECT_EQ(newSuspension->Stiffness(), 1500.0f);
    ASSERT_EQ(restored->SuspensionJoints.size(), 1u);
    // The machine's list and the suspension must refer to the same joint object, not to two joints
    // of equal settings.
    EXPECT_EQ(restored->SuspensionJoints[0].get(), newSuspension->ConfigurableJoint.get());
    const Root* newSecond = newSuspension->ConfigurableJoint->GetComponent<Root>();
    ASSERT_TRUE(newSecond && newSecond->SuspensionSecondBase);
    // This closes the circle: from the suspension through its joint to the second Root, and from
    // that Root's base back to the same suspension.
    EXPECT_EQ(newSecond->SuspensionSecondBase->FirstBase.get(), newSuspension);
    EXPECT_EQ(newSecond->GetJointData()->Type, 1);
    EXPECT_EQ(newSuspension->ConfigurableJoint->yMotion(), ConfigurableJointMotion::Limited);
    // Before the save, a suspension built its second part within one step. If the restored one did
    // so again beside the saved part, this count would be 2.
    int roots = 0;
    for (Root* r : GameObject::FindObjectsOfType<Root>()) roots += r->SuspensionSecondBase ? 1 : 0;
    EXPECT_EQ(roots, 1) << "no second part built again";

    // Compared with the measured baseline and not the formula, so the tolerance can be tighter:
    // 0.001 instead of 0.002.
    EXPECT_NEAR(MeanOffset(*newSuspension), offsetBefore, 1e-3f) << "it springs as before";
}

}  // namespace
