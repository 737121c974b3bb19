/*
 * Tests the lamps and strobes: when colour and glow are applied, how a beacon turns, and which
 * strobes a flashing bar lights at each moment. The block tests place a lamp on a root, switch it
 * through SetIsOn or its signal receiver, and read the result from its lights, rotor or shared
 * material. The emission colour stands for the glow, and materials are compared by pointer where
 * sharing or restoring one matters. StrobesFlashing is tested apart from the blocks, on rows of
 * renderers built by hand.
 */
#include "GadgetScene.h"

#include <set>

#include "blocks/lights/FlashLights.h"
#include "blocks/lights/Lamps.h"
#include "blocks/lights/LightBeam.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace {

using Lights = GadgetScene;

TEST_F(Lights, FlashLightsTakeTheirColourAtOnceAndTheirGlowWhenOn) {
    Root* root = MakeRoot();
    MultiBlock* item = Place(*root, ItemType::FlashLights);
    auto* lamp = DeviceOf<FlashLights>(*item);
    ASSERT_NE(lamp, nullptr);
    const Color red{1, 0, 0, 1};
    const int32_t hash = item->GetHash();
    lamp->SetColor(red);  // painted while off
    EXPECT_NE(item->GetHash(), hash) << "the colour is part of the item hash";
    for (const auto& l : lamp->Lights) {
        EXPECT_EQ(l->GetComponent<Light>()->color, red);
        EXPECT_EQ(l->GetComponent<LightBeam>()->Color(), red);
        EXPECT_FALSE(l->activeSelf());
    }
    EXPECT_NE(lamp->MeshRenderer->sharedMaterial()->GetColor("_EmissionColor"), red) << "no glow while off";
    // Switched on through the signal path here, not by a direct SetIsOn.
    lamp->SignalReceiver->InvokeSignalReceived(true, Guid::NewGuid());
    EXPECT_EQ(lamp->MeshRenderer->sharedMaterial()->GetColor("_EmissionColor"), red);
    for (const auto& l : lamp->Lights) {
        EXPECT_TRUE(l->activeSelf());
        // The beam is drawn as a faint cone in the lamp's colour.
        MeshRenderer* cone = l->GetComponent<LightBeam>()->cone();
        ASSERT_NE(cone, nullptr);
        EXPECT_TRUE(cone->enabled());
        EXPECT_EQ(cone->sharedMaterial()->color(), Color(1, 0, 0, LightBeam::kAlpha));
    }
    lamp->SetIsOn(true);  // a repeated value is applied again
    EXPECT_EQ(lamp->MeshRenderer->sharedMaterial()->GetColor("_EmissionColor"), red);
    lamp->SetIsOn(false);
    // Off puts the OffMaterial object itself back, not a copy with the glow cleared.
    EXPECT_EQ(lamp->MeshRenderer->sharedMaterial(), lamp->OffMaterial);
    // Position 1 is right after the opening brace: Color is the first key, with no space before
    // it.
    EXPECT_EQ(item->GetExtraJson().find("\"Color\""), 1u);

    // A light entry without its beam is reported, not a crash.
    GameObject* odd = GameObject::Create("Odd", item->transform());
    odd->AddComponent<Light>();
    lamp->Lights.emplace_back(odd);
    lamp->SetColor(Color::blue);
    EXPECT_EQ(odd->GetComponent<Light>()->color, Color::blue);
    // The count covers the whole test, so 1 also shows that the earlier SetColor reported nothing.
    EXPECT_EQ(Logged("lacks its light or beam"), 1);
}

TEST_F(Lights, ABeaconTurnsOnlyWhileOnAndKeepsItsAngle) {
    Root* root = MakeRoot();
    MultiBlock* item = Place(*root, ItemType::Beacon);
    auto* beacon = DeviceOf<Beacon>(*item);
    beacon->SetIsOn(true);
    Seconds(0.1f);
    const Quaternion turned = beacon->Rotor->localRotation();
    // 30 degrees in 0.1 s is a rate of 300 degrees per second.
    EXPECT_NEAR(Quaternion::Angle(turned, Quaternion::identity), 30.0f, 1.0f);
    beacon->SetIsOn(false);
    EXPECT_FALSE(beacon->Lights[0]->GetComponent<Light>()->enabled());
    EXPECT_TRUE(beacon->Lights[0]->activeSelf()) << "the objects stay active";
    Seconds(0.5f);
    EXPECT_EQ(beacon->Rotor->localRotation(), turned);
    beacon->SetIsOn(true);
    Seconds(0.1f);
    // Another 0.1 s adds 30 degrees to the 30 kept. Had the angle followed the clock, the 0.5 s
    // spent off would have added 150 more.
    EXPECT_NEAR(Quaternion::Angle(beacon->Rotor->localRotation(), Quaternion::identity), 60.0f, 1.0f);
}

TEST_F(Lights, StrobesThatGlowAlikeShareAMaterial) {
    Root* root = MakeRoot();
    MultiBlock* a = Place(*root, ItemType::StrobeLights, {0, 0, 0});
    MultiBlock* b = Place(*root, ItemType::StrobeLights, {0, 2, 0});
    auto sa = a->GetComponentsInChildren<StrobeLight>(true);
    auto sb = b->GetComponentsInChildren<StrobeLight>(true);
    sa[0]->SetIsOn(true);
    sb[0]->SetIsOn(true);
    EXPECT_EQ(sa[0]->MeshRenderer->sharedMaterial(), sb[0]->MeshRenderer->sharedMaterial());
    EXPECT_EQ(sa[0]->MeshRenderer->sharedMaterial()->GetColor("_EmissionColor"), sa[0]->OnEmission);
    sb[0]->SetIsOn(false);
    // The strobe switched off must move to another material, as editing the shared one would
    // darken the strobe that is still on.
    EXPECT_NE(sa[0]->MeshRenderer->sharedMaterial(), sb[0]->MeshRenderer->sharedMaterial());
}

TEST_F(Lights, StrobesFlashingRunsItsPatterns) {
    auto row = [](int n) {
        std::vector<Ref<MeshRenderer>> out;
        for (int i = 0; i < n; ++i) {
            auto* r = GameObject::Create("Strobe")->AddComponent<MeshRenderer>();
            // Each strobe needs a material of its own, since the glow is read from it and a shared
            // one would light the whole row.
            r->SetSharedMaterial(std::make_shared<Material>());
            out.emplace_back(r);
        }
        return out;
    };
    // Gives the indices of the strobes that glow white, so a row's pattern can be compared as a
    // set.
    auto lit = [](const std::vector<Ref<MeshRenderer>>& strobes) {
        std::set<int> on;
        for (size_t i = 0; i < strobes.size(); ++i)
            if (strobes[i]->sharedMaterial()->GetColor("_EmissionColor") == Color::white) on.insert(int(i));
        return on;
    };
    auto* flashing = GameObject::Create("Bar")->AddComponent<StrobesFlashing>();
    flashing->FrontStrobes = row(6);
    flashing->LeftStrobes = row(6);
    flashing->RightStrobes = row(6);
    Steps(1);
    // Three neighbours are lit and the run moves on by one every 0.2 s, wrapping at 6: step 4
    // lights 4, 5 and 0. Step 6 is back at the start.
    const std::vector<std::set<int>> side = {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}, {4, 5, 0}, {5, 0, 1}, {0, 1, 2}};
    std::vector<std::set<int>> front;
    for (size_t step = 0; step < side.size(); ++step) {
        EXPECT_EQ(lit(flashing->LeftStrobes), side[step]) << "step " << step;
        EXPECT_EQ(lit(flashing->RightStrobes), side[step]);
        // The front row is read twice per step, at its start and 0.1 s in, because it blinks
        // within the step.
        front.push_back(lit(flashing->FrontStrobes));
        Seconds(0.1f);
        front.push_back(lit(flashing->FrontStrobes));
        Seconds(0.1f);
    }
    const std::set<int> first{0, 1, 2}, rest{3, 4, 5}, none{};
    // Three blinks of the first half, three of the second, then the first again: 7 steps with 2
    // readings each give 14 sets.
    const std::vector<std::set<int>> expected = {first, none, first, none, first, none, rest, none, rest, none, rest, none, first, none};
    EXPECT_EQ(front, expected);

    // A short side list is reported and stays dark.
    auto shortRow = row(4);
    StrobesFlashing::LightRun(shortRow, 2, 3);
    EXPECT_TRUE(lit(shortRow).empty());
    EXPECT_EQ(Logged("not 6"), 1);
}

TEST_F(Lights, AHeadLampStoresItsColourOnly) {
    Root* root = MakeRoot();
    MultiBlock* item = Place(*root, ItemType::HeadLamp);
    auto* lamp = DeviceOf<HeadLamp>(*item);
    const Color before = lamp->Light->GetComponent<Light>()->color;
    lamp->SetColor(Color::green);
    EXPECT_EQ(lamp->Color(), Color::green);
    // SetColor changes what Color() returns but not the light itself, which keeps the colour it
    // was placed with.
    EXPECT_EQ(lamp->Light->GetComponent<Light>()->color, before);
    lamp->SetIsOn(true);
    EXPECT_TRUE(lamp->Light->activeSelf());
    lamp->SetIsOn(false);
    EXPECT_FALSE(lamp->Light->activeSelf());
}

}  // namespace
