/*
 * Saves and restores attached devices and compares their state before and after. A trip places
 * template items on a terrain Root, sets values on their devices and serializes that Root into a
 * LevelSave. Then it resets the Engine, registers everything again, restores into a fresh Root and
 * looks the new devices up by grid point. The LevelSave is the one thing carried across the reset.
 * The last test makes no trip: it checks how a mortar's settings reach its extra text and hash.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "blocks/BlockDevices.h"
#include "blocks/connections/ConnectionRules.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/logic/Logic.h"
#include "blocks/logic/Timer.h"
#include "blocks/mortar/Mortar.h"
#include "blocks/switches/Switcher.h"
#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/connections/Connection.h"
#include "core/records/extras/MortarExtra.h"
#include "core/templates/ItemTemplates.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "saves/RootSerializer.h"
#include "saves/restore/LevelRestorer.h"
#include "tests/saves/restore/TemplateSaveTrip.h"

namespace {

using restore_test::DeviceAt;
using restore_test::RestoreLevel;
using restore_test::SerializeGround;

// Devices attached by BlockDevices go through a level save and restore: the save rows find them and
// the restore puts their state and links back into the new instances.
class DeviceSaveTrip : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        Register();
    }
    // The static rules pointer is cleared here because rules_ is a fixture member and is destroyed
    // only after TearDown; otherwise the pointer would outlive its object.
    void TearDown() override {
        ConnectionRules::SetInstance(nullptr);
        BlockDevices::UnregisterAll();
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }

    // As the build scene does at every start.
    void Register() {
        // Runs in SetUp and again after each reset inside a test. Assigning rules_ destroys the
        // previous rules, so SetInstance has to follow at once to replace the pointer to them.
        BlockDevices::RegisterAll();
        ItemTemplates::RegisterAll();
        rules_ = std::make_unique<ConnectionRules>();
        ConnectionRules::SetInstance(rules_.get());
    }

    // A failed placement marks the test failed but still returns null, since a fatal assertion
    // needs a void function. Callers therefore assert the pointers before using them.
    static MultiBlock* Place(Root& root, ItemType type, Point at) {
        MultiBlock* item = restore_test::PlaceTemplate(root, type, at);
        EXPECT_NE(item, nullptr);
        return item;
    }
    static Root* Ground() { return restore_test::TerrainRoot(); }

    std::unique_ptr<ConnectionRules> rules_;
};

TEST_F(DeviceSaveTrip, StateAndLinksComeBackIntoTheAttachedDevices) {
    Root* ground = Ground();
    MultiBlock* sw = Place(*ground, ItemType::Switch, {0, 0, 0});
    MultiBlock* gate = Place(*ground, ItemType::LogicOr, {1, 0, 0});
    MultiBlock* timer = Place(*ground, ItemType::Timer, {2, 0, 0});
    MultiBlock* engine = Place(*ground, ItemType::Engine, {3, 0, 0});
    MultiBlock* mortar = Place(*ground, ItemType::Mortar, {4, 0, 0});
    ASSERT_TRUE(sw && gate && timer && engine && mortar);
    rules_->Connect(*sw->Connection, *gate->Connection);
    sw->GetComponent<Switcher>()->SetIsOn(true);
    timer->GetComponent<Timer>()->SetBufferSize(7);
    engine->GetComponent<GasEngine>()->SetMaxSpeed(5);
    mortar->GetComponent<Mortar>()->BulletSpeed = 33;
    Engine::Step(0.02f);

    LevelSave save;
    save.Version = 5;
    ASSERT_TRUE(SerializeGround(*ground, save));
    // The loop below looks only at rows that exist, so a lost device would go unnoticed without
    // this count.
    ASSERT_EQ(save.GroundRoot->Multiblocks.size(), 5u);
    for (const MultiblockSave& m : save.GroundRoot->Multiblocks) {
        SCOPED_TRACE(std::string(ItemTypeName(m.ItemType)));
        switch (m.ItemType) {
            // In these cases the left side of && checks that the row has a record for its kind
            // before a value is read from it.
            case ItemType::Switch: EXPECT_TRUE(m.Switch && m.Switch->IsOn); break;
            case ItemType::LogicOr: EXPECT_TRUE(m.Logic.has_value()); break;
            case ItemType::Timer: EXPECT_TRUE(m.Timer && m.Timer->BufferSize == 7); break;
            case ItemType::Engine: EXPECT_TRUE(m.Engine && m.Engine->MaxSpeed == 5); break;
            case ItemType::Mortar: EXPECT_TRUE(m.Mortar && m.Mortar->Force == 33); break;
            default: ADD_FAILURE() << "unexpected kind";
        }
    }

    // The item pointers above are dead after this reset; from here on devices are reached through
    // DeviceAt.
    Engine::Reset();
    Register();
    Root* restored = Ground();
    ASSERT_TRUE(RestoreLevel(save, *restored));

    Switcher* newSwitch = DeviceAt<Switcher>(*restored, {0, 0, 0});
    Logic* newGate = DeviceAt<Logic>(*restored, {1, 0, 0});
    Timer* newTimer = DeviceAt<Timer>(*restored, {2, 0, 0});
    GasEngine* newEngine = DeviceAt<GasEngine>(*restored, {3, 0, 0});
    Mortar* newMortar = DeviceAt<Mortar>(*restored, {4, 0, 0});
    ASSERT_TRUE(newSwitch && newGate && newTimer && newEngine && newMortar);
    EXPECT_TRUE(newSwitch->IsOn());
    ASSERT_EQ(newGate->currentInputs().size(), 1u) << "the re-made link feeds the new gate";
    // The input must also carry the switch's saved on state: a link re-made without its signal
    // would pass the size check but fail here.
    EXPECT_TRUE(newGate->currentInputs()[0].second);
    EXPECT_EQ(newTimer->BufferSize(), 7);
    EXPECT_EQ(newEngine->MaxSpeed(), 5.0f);
    EXPECT_EQ(newMortar->BulletSpeed, 33.0f);
}

// A switch left on and wired to a mortar: the restore sends the saved state again while the items
// still sleep. The mortar must come out of that able to fire on the next rising edge.
TEST_F(DeviceSaveTrip, ARestoredMortarFiresOnTheNextRisingEdge) {
    Root* ground = Ground();
    MultiBlock* sw = Place(*ground, ItemType::Switch, {0, 0, 0});
    MultiBlock* mortar = Place(*ground, ItemType::Mortar, {2, 0, 0});
    ASSERT_TRUE(sw && mortar);
    rules_->Connect(*sw->Connection, *mortar->Connection);
    sw->GetComponent<Switcher>()->SetIsOn(true);
    Engine::Step(0.02f);

    LevelSave save;
    save.Version = 5;
    ASSERT_TRUE(SerializeGround(*ground, save));

    Engine::Reset();
    Register();
    Root* restored = Ground();
    ASSERT_TRUE(RestoreLevel(save, *restored));

    Switcher* newSwitch = DeviceAt<Switcher>(*restored, {0, 0, 0});
    Mortar* newMortar = DeviceAt<Mortar>(*restored, {2, 0, 0});
    ASSERT_TRUE(newSwitch && newMortar);
    ASSERT_TRUE(newSwitch->IsOn());
    int shots = 0;
    // Counting starts after the restore, so a shot fired during it is not included and the first
    // edge below must bring the count to exactly 1.
    Subscription shotSub = EventBus::AddListener("MortarShootSend", [&shots](const EventArgs&) { ++shots; });
    // Well past any cooldown a shot during the restore could have started.
    for (int i = 0; i < 250; ++i) Engine::Step(0.02f);
    // The switch came back on, so it has to go off first to give a rising edge. No step runs
    // before the check: the signal reaches the mortar inside SetIsOn.
    newSwitch->SetIsOn(false);
    newSwitch->SetIsOn(true);
    EXPECT_EQ(shots, 1) << "switched off and on again, the restored mortar fires";
    newSwitch->SetIsOn(false);
    newSwitch->SetIsOn(true);
    EXPECT_EQ(shots, 1) << "a second edge within the cooldown is lost";
    // 160 steps of 0.02 make 3.2 seconds, which must be longer than the cooldown.
    for (int i = 0; i < 160; ++i) Engine::Step(0.02f);
    newSwitch->SetIsOn(false);
    newSwitch->SetIsOn(true);
    EXPECT_EQ(shots, 2) << "after the cooldown it fires again";

    // An inactive mortar ignores the edge and starts no cooldown.
    newMortar->gameObject()->SetActive(false);
    newSwitch->SetIsOn(false);
    // This wait lets the second shot's cooldown run out, so being inactive is the only reason left
    // for the missing shot.
    for (int i = 0; i < 160; ++i) Engine::Step(0.02f);
    newSwitch->SetIsOn(true);
    EXPECT_EQ(shots, 2);
    newMortar->gameObject()->SetActive(true);
    // No step separates this edge from the ignored one. Had the ignored edge started a cooldown,
    // the count would stay at 2.
    newSwitch->SetIsOn(false);
    newSwitch->SetIsOn(true);
    EXPECT_EQ(shots, 3);
}

// The mortar's settings are part of its item hash through its extra text.
TEST_F(DeviceSaveTrip, MortarSettingsEnterItsItemHash) {
    Root* ground = Ground();
    MultiBlock* mortar = Place(*ground, ItemType::Mortar, {0, 0, 0});
    ASSERT_NE(mortar, nullptr);
    Mortar* device = mortar->GetComponentInChildren<Mortar>(true);
    ASSERT_NE(device, nullptr);
    // The untouched template values: ExplosionDelay is written as Delay and BulletSpeed as Force.
    EXPECT_EQ(mortar->GetExtraJson(), R"({"Delay":3.0,"Force":20.0})");
    const int32_t before = mortar->GetHash();
    device->BulletSpeed = 27.5f;
    device->ExplosionDelay = 1;
    // The two fields are assigned directly, so the cached hash is dropped by hand before GetHash
    // is compared with the earlier value.
    mortar->ClearCachedHash();
    const std::string extra = mortar->GetExtraJson();
    EXPECT_EQ(extra, R"({"Delay":1.0,"Force":27.5})");
    EXPECT_NE(mortar->GetHash(), before);
    EXPECT_TRUE(mortar->GetString().ends_with(extra));
    // Parsing the text back checks the key mapping in the other direction. 27.5 and 1 are exact in
    // binary, so plain equality works.
    const auto back = MortarExtra::Parse(extra);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Force, 27.5f);
    EXPECT_EQ(back->Delay, 1.0f);
}

}  // namespace
