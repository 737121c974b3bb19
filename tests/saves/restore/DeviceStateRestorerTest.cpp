/*
 * Builds single items in an empty engine scene, gives each a hand-made MultiblockSave and runs
 * DeviceStateRestorer::RestoreDeviceState() on it. The tests pin the order of its steps: when a
 * device's state is applied relative to its links, and when colours are painted relative to the
 * device's start. State that has to wait is left in the RestoreContext, from which a later
 * ApplySave() takes it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "RestoreScene.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/switches/PushButton.h"
#include "blocks/switches/Switcher.h"
#include "core/MultiBlock.h"
#include "core/components/DriverSeat.h"
#include "core/connections/Connection.h"
#include "core/records/MultiblockSave.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "saves/DeviceRecordRegistry.h"
#include "saves/restore/DeviceStateRestorer.h"
#include "saves/restore/RestoreContext.h"

namespace {

// The engine scene is global state, so it is reset on both sides of a test.
class DeviceStateRestore : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
    }
    void TearDown() override {
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }

    // Makes an item with the given number of paintable parts. Each part has a material object of
    // its own, so two items can end up sharing one only through the restorer.
    MultiBlock* Item(ItemType type, int renderers) {
        GameObject* object = GameObject::Create(std::string(ItemTypeName(type)));
        auto* item = object->AddComponent<MultiBlock>();
        item->ItemType = type;
        for (int i = 0; i < renderers; ++i) {
            auto* r = GameObject::Create("Part", object->transform())->AddComponent<MeshRenderer>();
            r->SetSharedMaterial(std::make_shared<Material>("Paintable"));
            item->PaintableRenderers.emplace_back(r);
        }
        return item;
    }

    // A saved connection point; incoming is the number of links that fed the device, the value on
    // which the first test's two cases turn.
    static ConnectionSave Point(int incoming) {
        ConnectionSave c;
        c.GUID = "6a1f0c2e-3b4d-4e5f-8a9b-0c1d2e3f4a5b";
        c.ConnectionsCount = incoming;
        return c;
    }

    RestoreContext context_;
};

// A device that something fed when saved gets its state only after the links are made again.
TEST_F(DeviceStateRestore, FedDevicesWaitForTheSecondWave) {
    struct Case {
        int incoming;
        bool stateAtOnce;
        const char* why;
    };
    const Case cases[] = {
        {0, true, "nothing fed it: state at once"},
        {2, false, "fed: the links would overwrite it, so it waits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MultiBlock* item = Item(ItemType::Engine, 0);
        auto* engine = item->gameObject()->AddComponent<GasEngine>();
        item->Connection = GameObject::Create("Point", item->transform())->AddComponent<Connection>();
        MultiblockSave record;
        record.ItemType = ItemType::Engine;
        record.Engine = EngineSave{42, 42, false};
        record.Connection = Point(c.incoming);
        DeviceStateRestorer::RestoreDeviceState(record, *item, context_);
        EXPECT_TRUE(engine->initialized());
        EXPECT_EQ(engine->MaxSpeed() == 42.0f, c.stateAtOnce);
        // The context is shared by both cases and grows, so the record of the current item is the
        // last one.
        ASSERT_FALSE(context_.ConnectionRecords.empty());
        EXPECT_EQ(context_.ConnectionRecords.back().Connection.get(), item->Connection.get());
        // Plays the second wave by hand. For the case with 0 incoming links it applies the state
        // again, which must change nothing.
        DeviceStateRestorer::ApplySave(context_.ConnectionRecords.back());
        EXPECT_EQ(engine->MaxSpeed(), 42.0f);
    }
}

TEST_F(DeviceStateRestore, PushButtonTakesItsGlowAfterItsRenderers) {
    MultiBlock* item = Item(ItemType::PushButton, 3);
    auto* button = item->gameObject()->AddComponent<PushButton>();
    for (const auto& r : item->PaintableRenderers) button->Renderers.emplace_back(static_cast<MeshRenderer*>(r.get()));
    MultiblockSave record;
    record.ItemType = ItemType::PushButton;
    record.PushButton = PushButtonSave{true, 4};
    // One colour more than there are renderers: entries 0 to 2 paint the parts and entry 3 becomes
    // the glow on all of them.
    record.Colors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 1, 0, 1)};
    DeviceStateRestorer::RestoreDeviceState(record, *item, context_);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(restore_test::SecondaryColorOf(*item, i).ExactlyEquals(record.Colors[i]));
        // The glow is read from the renderer's current material: had it been set before painting,
        // a swapped material would lack it.
        EXPECT_TRUE(item->PaintableRenderers[i]->sharedMaterial()->GetColor("_EmissionColor").ExactlyEquals(record.Colors[3]))
            << "the glow shows on the painted material";
    }
    EXPECT_TRUE(button->EmissionOnColor.ExactlyEquals(record.Colors[3]));
    EXPECT_EQ(button->Index(), 4);
}

// The jet is painted before its device starts; the engine, like the other devices, after.
TEST_F(DeviceStateRestore, JetColoursComeBeforeItsDeviceAndEngineColoursAfter) {
    struct Case {
        ItemType type;
        bool paintedFirst;
        const char* why;
    };
    const Case cases[] = {
        {ItemType::VK1_A_Jet, true, "colours; then as Thruster"},
        {ItemType::Engine, false, "Init; ApplySave; colours"},
    };
    const Color saved(0.3f, 0.6f, 0.9f, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DeviceRecordRegistry& registry = DeviceRecordRegistry::Instance();
        const DeviceRecordRow* present = registry.Find(c.type);
        // A copy, not the pointer: the probe takes the row's place in the registry, and the
        // original has to be put back afterwards.
        const std::optional<DeviceRecordRow> kept = present ? std::optional<DeviceRecordRow>(*present) : std::nullopt;
        // Stays empty if Restore never runs, which a plain bool could not tell from a run on an
        // unpainted item.
        std::optional<bool> paintedAtStart;
        DeviceRecordRow probe;
        probe.Restore = [&](MultiBlock& item, const MultiblockSave&, bool) {
            paintedAtStart = restore_test::SecondaryColorOf(item, 0).ExactlyEquals(saved);
        };
        registry.Register(c.type, probe);
        MultiBlock* item = Item(c.type, 2);
        MultiblockSave record;
        record.ItemType = c.type;
        record.Colors = {saved, saved};
        DeviceStateRestorer::RestoreDeviceState(record, *item, context_);
        // Put back before the assertions, since a failing ASSERT_TRUE would leave the test with
        // the probe still registered and its captured locals gone.
        if (kept) registry.Register(c.type, *kept);
        else registry.Unregister(c.type);
        ASSERT_TRUE(paintedAtStart.has_value());
        EXPECT_EQ(*paintedAtStart, c.paintedFirst);
        EXPECT_TRUE(restore_test::SecondaryColorOf(*item, 1).ExactlyEquals(saved)) << "painted in the end either way";
    }
}

TEST_F(DeviceStateRestore, DriverSeatPanelIsOrderedByIndex) {
    MultiBlock* item = Item(ItemType::DriverSeat, 0);
    auto* seat = item->gameObject()->AddComponent<DriverSeat>();
    auto entry = [&](bool button, int32_t index) {
        GameObject* o = GameObject::Create(button ? "Button" : "Switch");
        if (button) o->AddComponent<PushButton>()->SetIndex(index);
        else o->AddComponent<Switcher>()->SetIndex(index);
        seat->Buttons.emplace_back(o);
        return o;
    };
    // Added in the order 3, 1, 2, with both kinds of control mixed, so neither insertion order nor
    // grouping by kind gives the expected 1, 2, 3.
    GameObject* third = entry(true, 3);
    GameObject* first = entry(false, 1);
    GameObject* second = entry(true, 2);
    MultiblockSave record;
    record.ItemType = ItemType::DriverSeat;
    record.DriverSeat = DriverSeatSave{12.5f};
    DeviceStateRestorer::RestoreDeviceState(record, *item, context_);
    ASSERT_EQ(seat->Buttons.size(), 3u);
    EXPECT_EQ(seat->Buttons[0].get(), first);
    EXPECT_EQ(seat->Buttons[1].get(), second);
    EXPECT_EQ(seat->Buttons[2].get(), third);
    EXPECT_EQ(seat->WheelRotation, 12.5f);
    // The seat is filed in the context under its item's GUID text.
    EXPECT_EQ(context_.DriverSeats.count(item->GUID.ToString()), 1u);
}

TEST_F(DeviceStateRestore, SameLookSharesOneMaterial) {
    MultiBlock* a = Item(ItemType::Cube, 1);
    MultiBlock* b = Item(ItemType::Cube, 1);
    const Color teal(0.1f, 0.6f, 0.6f, 1);
    for (MultiBlock* item : {a, b}) {
        MultiblockSave record;
        record.ItemType = ItemType::Cube;
        record.Colors = {teal};
        DeviceStateRestorer::RestoreDeviceState(record, *item, context_);
    }
    // Pointer comparison: equal colours on two separate materials would not be enough.
    EXPECT_EQ(a->PaintableRenderers[0]->sharedMaterial(), b->PaintableRenderers[0]->sharedMaterial());
    EXPECT_TRUE(restore_test::SecondaryColorOf(*a).ExactlyEquals(teal));
}

}  // namespace
