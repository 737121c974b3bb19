/*
 * Checks the forces, limits and looks of the gas, jet and hover engines, and the popups that edit
 * their settings. The Engines tests place their devices themselves, while the Hover tests share
 * one engine that is already switched on. Forces are checked in two ways: hover lift is mostly
 * read straight from ComputePush without stepping, and jet thrust is read from the body's speed
 * after a physics step. In the popup tests a slider change goes to the engine and then out as an
 * event on the EventBus, where a listener collects it for comparison.
 */
#include "../DeviceScene.h"

#include <limits>

#include "blocks/engines/EngineSetupPopup.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/engines/HoverEngine.h"
#include "blocks/engines/HoverEngineSetupPopup.h"
#include "blocks/engines/JetEngine.h"
#include "blocks/engines/JetEngineSetupPopup.h"
#include "blocks/engines/SideShieldsScroll.h"
#include "core/events/EngineSettingsArgs.h"
#include "core/events/HoverSettingEventArgs.h"
#include "core/events/ThrusterSettingsEventArgs.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Engines = DeviceScene;

TEST_F(Engines, PitchFollowsCurrentSpeedUnlessMaxSpeedIsZero) {
    GasEngine* engine = DeviceOf<GasEngine>(*Place(*MakeRoot(), ItemType::Engine));
    engine->SetMaxSpeed(0);
    engine->CurrentSpeed = -16;
    EXPECT_EQ(engine->Pitch(), 0.0f) << "a zero MaxSpeed is silent whatever CurrentSpeed says";
    // SetMaxSpeed also changes CurrentSpeed, as the next test shows with 4, so -16 has to be
    // written again after it. The expected pitch is positive although the speed is negative.
    engine->SetMaxSpeed(5);
    engine->CurrentSpeed = -16;
    EXPECT_FLOAT_EQ(engine->Pitch(), 3.0f);
}

TEST_F(Engines, NonFiniteSettingsAreIgnored) {
    Root* root = MakeRoot();
    GasEngine* engine = DeviceOf<GasEngine>(*Place(*root, ItemType::Engine, {0, 0, 0}));
    JetEngine* jet = DeviceOf<JetEngine>(*Place(*root, ItemType::Thruster, {2, 0, 0}));
    HoverEngine* hover = DeviceOf<HoverEngine>(*Place(*root, ItemType::HoverEngine, {4, 0, 0}));
    engine->SetMaxSpeed(4);
    jet->SetMaxForce(6);
    hover->SetHoverLevel(2);
    // All three setters must drop the value and keep the last finite one. A stored NaN would show
    // up below, because NaN compares unequal to everything, itself included.
    for (float bad : {kNaN, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        engine->SetMaxSpeed(bad);
        jet->SetMaxForce(bad);
        hover->SetHoverLevel(bad);
    }
    EXPECT_EQ(engine->MaxSpeed(), 4.0f);
    EXPECT_EQ(engine->CurrentSpeed, 4.0f);
    EXPECT_EQ(jet->MaxForce(), 6.0f);
    EXPECT_EQ(hover->HoverLevel(), 2.0f);
}

// A one-cell jet on a free body without gravity: one step of thrust shows as the body's speed.
TEST_F(Engines, JetPushesAlongItsNozzleWithForceTimes3500TimesTheStep) {
    Root* root = MakeRoot();
    JetEngine* jet = DeviceOf<JetEngine>(*Place(*root, ItemType::Thruster));
    Steps(2);  // settles the centre of mass
    Rigidbody* body = root->Rigidbody.get();
    // The mass comes from the body after it has settled, so the expected speed does not depend on
    // what one thruster cell weighs.
    const float mass = body->mass();
    jet->SetMaxForce(10);
    jet->SetIsOn(true);
    EXPECT_TRUE(jet->FlameEffect->activeSelf());
    Steps(1);
    // The step length enters twice: once in the size of the force, 10 x 3500 x 0.02 = 700, and
    // once when the force acts on the body for one step. A body of mass 2 would gain 700 / 2 x
    // 0.02 = 7 along the nozzle.
    const Vector3 expected = jet->ForceDir->forward() * (700.0f / mass * kStep);
    EXPECT_NEAR(body->velocity().x, expected.x, 1e-3f);
    EXPECT_NEAR(body->velocity().y, expected.y, 1e-3f);
    EXPECT_NEAR(body->velocity().z, expected.z, 1e-3f) << "10 x 3500 x 0.02 = 700 N";
    EXPECT_NEAR(body->angularVelocity().magnitude(), 0.0f, 1e-3f) << "pushed at its own centre";
}

TEST_F(Engines, JetWithZeroForceShowsNothingAndPushesNothing) {
    Root* root = MakeRoot();
    JetEngine* jet = DeviceOf<JetEngine>(*Place(*root, ItemType::Thruster));
    jet->SetMaxForce(0);
    jet->SetIsOn(true);
    EXPECT_FALSE(jet->FlameEffect->activeSelf());
    EXPECT_FALSE(jet->FlameShown()) << "no flame, so no sound either";
    Steps(3);
    // An exact comparison works because the body has no gravity; even a tiny thrust over the three
    // steps would show.
    EXPECT_EQ(root->Rigidbody->velocity(), Vector3::zero);
}

// Scene with one hover engine, switched on, on a root that stays still. With no speed to damp, the
// force from ComputePush depends only on the ground below, so tests can compare it with plain
// numbers.
class Hover : public DeviceScene {
protected:
    void SetUp() override {
        DeviceScene::SetUp();
        root = MakeRoot({}, false, true);  // still: no damping part
        go = Place(*root, ItemType::HoverEngine);
        hover = DeviceOf<HoverEngine>(*go);
        hover->SetIsOn(true);
    }
    Root* root = nullptr;
    GameObject* go = nullptr;
    HoverEngine* hover = nullptr;
};

TEST_F(Hover, LiftFadesOverTheBandBelowTheHoverLevel) {
    // Ground heights are measured from the force point rather than from the item's position, since
    // the ray starts there.
    const float origin = hover->ForcePoint->position().y;
    EXPECT_EQ(hover->ForcePoint->up(), Vector3::down) << "the ray looks down";
    struct Case {
        float below;  // ground below the force point; 0 = no ground
        float lift;   // 0 = no force at all
        const char* why;
    };
    // The expected lift is 120 x sqrt(effect), where the effect falls in a straight line from 1 at
    // 1.25 below to 0 at 1.75 below, with the hover level of 1.5 in the middle. At 1.7 the effect
    // is (1.75 - 1.7) / 0.5 = 0.1, which gives about 37.9. The last two rows reach "no force"
    // differently: ground that is in reach but too far down, and no ground at all.
    const Case cases[] = {
        {1.5f, 120.0f * std::sqrt(0.5f), "at the hover level: half effect"},
        {1.0f, 120.0f, "below the band: full effect"},
        {1.7f, 120.0f * std::sqrt(0.1f), "inside the band"},
        {2.0f, 0, "beyond 1.75: nothing"},
        {0, 0, "nothing within 2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GameObject* ground = c.below > 0 ? Slab(origin - c.below) : nullptr;
        const auto push = hover->ComputePush();
        // Zero lift is expected as an empty result, not as a push with a zero force, so callers
        // must test the optional before reading it.
        if (c.lift == 0) {
            EXPECT_FALSE(push.has_value());
        } else {
            ASSERT_TRUE(push.has_value());
            EXPECT_NEAR(push->force.y, c.lift, 1e-2f);
            EXPECT_NEAR(push->force.x, 0.0f, 1e-4f);
            EXPECT_EQ(push->at, hover->ForcePoint->position());
        }
        // The slab has to be gone at once, because no step runs between the cases; one that
        // lingered could be hit by the next case's ray.
        if (ground) DestroyImmediate(ground);
    }
}

TEST_F(Hover, ItsRayNeverSeesItsOwnItem) {
    // A block right under the engine's own body would be hit at distance 0 if the ray saw the item
    // itself; the engine must see the ground 1.5 below instead.
    Slab(hover->ForcePoint->position().y - 1.5f);
    const auto push = hover->ComputePush();
    ASSERT_TRUE(push.has_value());
    // Ground at the hover level gives half effect, about 84.9. A hit on the item itself at
    // distance 0 would give the full 120 instead.
    EXPECT_NEAR(push->force.y, 120.0f * std::sqrt(0.5f), 1e-2f);
}

TEST_F(Hover, TriggerVolumesAreNoGround) {
    // As solid ground, a slab 1.0 below would give the full lift of 120, so an empty result can
    // only come from its being a trigger.
    GameObject* bubble = Slab(hover->ForcePoint->position().y - 1.0f);
    bubble->GetComponent<BoxCollider>()->SetIsTrigger(true);  // a shield bubble, say
    EXPECT_FALSE(hover->ComputePush().has_value());
}

TEST_F(Hover, OffPushesNothingAndSwitchesTheLook) {
    // The ground is close enough for full lift, so the missing push further down is due to the
    // engine being off and not to a lack of ground.
    Slab(hover->ForcePoint->position().y - 1.0f);
    EXPECT_FALSE(hover->BladeIdle->activeSelf());
    EXPECT_TRUE(hover->BladeRotate->activeSelf());
    ASSERT_EQ(hover->SideShieldsScroll.size(), 2u);
    EXPECT_TRUE(hover->SideShieldsScroll[0]->IsOn);
    // The engine is switched off through its signal receiver, so this also covers the way from an
    // incoming signal to the on state, the blades and the side shields.
    hover->SignalReceiver->InvokeSignalReceived(false, Guid::NewGuid());
    EXPECT_FALSE(hover->IsOn());
    EXPECT_FALSE(hover->ComputePush().has_value());
    EXPECT_TRUE(hover->BladeIdle->activeSelf());
    EXPECT_FALSE(hover->SideShieldsScroll[1]->IsOn);
    const auto panel = hover->SideShieldsScroll[1]->Renderer->sharedMaterials()[1];
    EXPECT_EQ(panel->GetColor("_EmissionColor"), hover->SideShieldsScroll[1]->TurnedOffEmissionColor);
}

// The real body: the engine holds a 1-cell machine up against gravity. Its damper is weak (0.1 x mass
// per m/s), so the machine bobs about its hover level instead of settling.
TEST_F(Hover, AMachineDroppedOverGroundStaysAloftAroundItsHoverLevel) {
    Root* flying = MakeRoot({5, 1.8f, 0}, true);  // clear of the fixture's engine; force point 1.8 up
    HoverEngine* engine = DeviceOf<HoverEngine>(*Place(*flying, ItemType::HoverEngine));
    engine->SetIsOn(true);
    Slab(0);
    // Both start at the far opposite end, so the first sample taken replaces them.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 400; ++i) {  // 8 s
        Steps(1);
        // The first half second is left out: the machine starts at 1.8, above the band that ends
        // at 1.75, and samples near the start would spoil the check that it stays below its drop
        // height.
        if (i < 25) continue;
        const float height = engine->ForcePoint->position().y;
        low = std::min(low, height);
        high = std::max(high, height);
    }
    EXPECT_GT(low, 1.5f) << "never down on the ground";
    EXPECT_LT(high, 1.8f) << "the damper takes energy: never back up to where it was dropped";
    // Lift meets the weight of 1 kg at effect (9.81 / 120)^2: 1.747 below, at the band's top.
    EXPECT_NEAR((low + high) * 0.5f, 1.747f, 0.05f);
}

TEST_F(Engines, PopupsOpenSilentlyAndSendTruncatedValues) {
    Root* root = MakeRoot();
    GameObject* engineGo = Place(*root, ItemType::Engine, {0, 0, 0});
    GameObject* jetGo = Place(*root, ItemType::Thruster, {2, 0, 0});
    GasEngine* engine = DeviceOf<GasEngine>(*engineGo);
    JetEngine* jet = DeviceOf<JetEngine>(*jetGo);
    engine->SetMaxSpeed(3.5f);
    jet->SetMaxForce(7.9f);

    // The listeners write into these lists by reference. The lists are declared before the
    // subscriptions and so are destroyed after them when the test ends.
    std::vector<EngineSettingsArgs> engineUpdates;
    std::vector<ThrusterSettingsEventArgs> jetUpdates;
    Subscription a = EventBus::AddListener("GasEngineSettingsUpdate", [&](const EventArgs& e) {
        // The cast gives null for arguments of another type, and those are skipped. Matching ones
        // are copied, so the test can read them after the event is over.
        if (auto* x = e.As<EngineSettingsArgs>()) engineUpdates.push_back(*x);
    });
    Subscription b = EventBus::AddListener("ThrusterSettingsUpdate", [&](const EventArgs& e) {
        if (auto* x = e.As<ThrusterSettingsEventArgs>()) jetUpdates.push_back(*x);
    });

    auto* enginePopup = MakePopup<EngineSetupPopup>(0, 10, false);
    enginePopup->SpeedValueText = MakeText(*enginePopup->gameObject());
    auto* jetPopup = MakePopup<JetEngineSetupPopup>(0, 20, false);
    jetPopup->ThrustValueText = MakeText(*jetPopup->gameObject());

    // Opening a popup copies the engine's value into the slider. That must not count as a change
    // by the player, or opening would send events, which the check on the empty lists rules out.
    enginePopup->ShowPopup(*engine);
    jetPopup->ShowPopup(*jet);
    EXPECT_EQ(enginePopup->Slider->value(), 3.5f);
    EXPECT_EQ(enginePopup->SpeedValueText->text(), "3.5");
    EXPECT_EQ(jetPopup->Slider->value(), 7.9f);
    EXPECT_TRUE(enginePopup->DarkBack->activeSelf());
    EXPECT_TRUE(engineUpdates.empty() && jetUpdates.empty()) << "opening is no settings change";

    // The engine keeps the full value while the event carries a whole number. 7.9 and 12.6 tell
    // cutting off from rounding: rounding would send 8 and 13 instead of 7 and 12.
    enginePopup->Slider->SetValue(7.9f);
    jetPopup->Slider->SetValue(12.6f);
    EXPECT_EQ(engine->MaxSpeed(), 7.9f);
    EXPECT_EQ(jet->MaxForce(), 12.6f);
    ASSERT_EQ(engineUpdates.size(), 1u);
    EXPECT_EQ(engineUpdates[0].Speed, 7) << "7.9 is sent as 7";
    EXPECT_EQ(engineUpdates[0].MultiblockGuid, engineGo->GetComponent<MultiBlock>()->GUID.ToString());
    ASSERT_EQ(jetUpdates.size(), 1u);
    EXPECT_EQ(jetUpdates[0].Power, 12);
    EXPECT_EQ(jetPopup->ThrustValueText->text(), "12.6");
}

TEST_F(Hover, PopupShowsTwiceTheLevelAndAnswersQZX) {
    auto* popup = MakePopup<HoverEngineSetupPopup>(0, 10, true);
    popup->HeightValueText = MakeText(*popup->gameObject());
    std::vector<HoverSettingEventArgs> updates;
    Subscription sub = EventBus::AddListener("HoverSettingsUpdate", [&](const EventArgs& e) {
        if (auto* x = e.As<HoverSettingEventArgs>()) updates.push_back(*x);
    });
    // The slider works in half units of height: a level of 1.5 shows as 3, and a slider value of 5
    // further down sets a level of 2.5.
    hover->SetHoverLevel(1.5f);
    popup->ShowPopup(*hover);
    EXPECT_EQ(popup->Slider->value(), 3.0f);
    EXPECT_EQ(popup->HeightValueText->text(), "3");
    EXPECT_TRUE(updates.empty());

    popup->Slider->SetValue(5);
    EXPECT_EQ(hover->HoverLevel(), 2.5f);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].HoverLevel, 2.5f);
    EXPECT_EQ(updates[0].MultiblockGuid, go->GetComponent<MultiBlock>()->GUID.ToString());

    Tap(KeyCode::X);
    EXPECT_EQ(hover->HoverLevel(), 3.0f) << "X raises the slider by 1: half a unit of height";
    // The slider stands at 6 after X, and two presses of Z bring it to 4, which is level 2.0. The
    // four events are the one from SetValue and one for each of the three key presses.
    Tap(KeyCode::Z);
    Tap(KeyCode::Z);
    EXPECT_EQ(hover->HoverLevel(), 2.0f);
    EXPECT_EQ(updates.size(), 4u) << "one event per key";
    Tap(KeyCode::Q);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(popup->DarkBack->activeSelf());
    // The key is pressed again after closing, to show that a hidden popup no longer changes the
    // engine it was opened for.
    Tap(KeyCode::X);
    EXPECT_EQ(hover->HoverLevel(), 2.0f) << "closed: keys do nothing";
}

}  // namespace
