/*
 * Checks the parts that move bodies: a platform that carries what stands on it, buoyancy in water
 * and a forward push with a speed cap. Each test runs a known number of fixed steps and compares
 * position or speed with values worked out by hand. Buoyancy needs a WaterLevel object in the
 * scene to measure depth against, and one test leaves it out on purpose.
 */
#include "GadgetScene.h"

#include <cmath>

#include "blocks/forces/FloatForce.h"
#include "blocks/forces/MovingPlatform.h"
#include "blocks/forces/PushForward.h"
#include "core/world/WaterLevel.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Forces = GadgetScene;

TEST_F(Forces, APlatformTravelsUpAndBackCarryingItsRider) {
    GameObject* go = GameObject::Create("Platform");
    go->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 2});
    // This second box is the zone that picks up riders. It spans 0.1 to 1.1 above the platform's
    // origin, starting where the solid box ends. The rider covers 0.3 to 0.7, so it is inside the
    // zone without touching the deck, and being kinematic it does not fall: it rises only because
    // the platform becomes its parent.
    auto* trigger = go->AddComponent<BoxCollider>();
    trigger->SetSize({2, 1, 2});
    trigger->SetCenter({0, 0.6f, 0});
    trigger->SetIsTrigger(true);
    auto* platform = go->AddComponent<MovingPlatform>();
    platform->endPos = {0, 2, 0};
    // A kinematic rider dropped into the trigger.
    GameObject* rider = GameObject::Create("Rider");
    rider->transform()->SetPosition({0, 0.5f, 0});
    rider->AddComponent<SphereCollider>()->SetRadius(0.2f);
    rider->AddComponent<Rigidbody>()->SetIsKinematic(true);
    float highest = 0;
    // The platform moves at 0.5 per second. After 100 steps, or 2 s, it is 1 up and the rider is
    // at 0.5 + 1 = 1.5; the 2 units up and 2 back take 8 s. The last loop watches one more full
    // round trip for overshoot at both ends.
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        highest = std::max(highest, go->transform()->position().y);
    }
    EXPECT_NEAR(go->transform()->position().y, 1.0f, 0.03f) << "1 up at 2 s";
    EXPECT_EQ(rider->transform()->parent(), go->transform());
    EXPECT_NEAR(rider->transform()->position().y, 1.5f, 0.03f) << "carried";
    Steps(300);
    EXPECT_NEAR(go->transform()->position().y, 0.0f, 0.03f) << "back at 8 s";
    for (int i = 0; i < 400; ++i) {
        Steps(1);
        highest = std::max(highest, go->transform()->position().y);
        EXPECT_GE(go->transform()->position().y, -1e-4f);
    }
    EXPECT_LE(highest, 2.0f + 1e-4f) << "never beyond either end";
}

// One still body with a FloatForce item at its origin, `depth` below the water (negative: above).
struct Buoy {
    Rigidbody* body;
    FloatForce* force;
};

TEST_F(Forces, BuoyancyLiftsByDepth) {
    GameObject::Create("Water")->AddComponent<WaterLevel>()->transform()->SetPosition({0, 0, 0});
    struct Case {
        float depth;
        float lift;
    };
    // The lift is 120 x sqrt(effect), with the effect rising from 0 at 0.25 above the water to 1
    // at 0.25 below it. At the surface it is 0.5, about 84.9, and at a depth of 0.6 it stays
    // capped at 120.
    const Case cases[] = {{0.25f, 120.0f}, {0.0f, 120.0f * std::sqrt(0.5f)}, {-0.25f, 0.0f}, {0.6f, 120.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        Root* root = MakeRoot({0, -c.depth, 0}, false, false);
        MultiBlock* item = Place(*root, ItemType::WoodBlock);
        auto* buoy = item->gameObject()->AddComponent<FloatForce>();
        buoy->MultiBlock = item;
        item->transform()->SetLocalPosition({});
        Steps(1);  // starts and pushes once
        const float mass = root->Rigidbody->mass();
        // One step of force turns into speed as lift / mass x step: for full lift and a mass of 2
        // that is 120 / 2 x 0.02 = 1.2.
        EXPECT_NEAR(root->Rigidbody->velocity().y, c.lift / mass * kStep, 1e-3f);
        Destroy(root->gameObject());
        // This step lets the destruction take effect before the next case puts its root in nearly
        // the same place.
        Steps(1);
    }
}

TEST_F(Forces, WithoutWaterBuoyancySwitchesOff) {
    Root* root = MakeRoot({0, -1, 0});
    MultiBlock* item = Place(*root, ItemType::WoodBlock);
    auto* buoy = item->gameObject()->AddComponent<FloatForce>();
    buoy->MultiBlock = item;
    Steps(2);
    EXPECT_FALSE(buoy->enabled());
    EXPECT_EQ(root->Rigidbody->velocity(), Vector3::zero);
}

TEST_F(Forces, PushForwardBrakesAtItsCapAndItsSliderSetsIt) {
    GameObject* go = GameObject::Create("Pushed");
    go->AddComponent<SphereCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* push = go->AddComponent<PushForward>();
    push->Force = 10;
    push->StopForce = 4;
    push->MaxVelocity = 2;
    Steps(1);
    // Setting the speed here wipes out what the push added in the first step. From 2, one braking
    // step leaves 2 - 4 x 0.02 = 1.92, while a further push would have raised the speed.
    body->SetVelocity({0, 0, 2});  // exactly at the cap: brakes
    Steps(1);
    EXPECT_NEAR(body->velocity().z, 2 - 4 * kStep, 1e-4f);

    auto* control = go->AddComponent<PushForwardControl>();
    control->PushForward = push;
    control->Slider = MakeSlider(*go, 0, 1);
    Steps(1);
    // The slider value is converted, not copied: 0.5 becomes a Force of 3.5 and replaces the 10
    // set above.
    control->Slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(push->Force, 3.5f);
    EXPECT_EQ(Logged("value: 0.5"), 1);
}

}  // namespace
