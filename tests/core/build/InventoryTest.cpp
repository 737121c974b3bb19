/*
 * Checks the order of the inventory list, the rules of the quick-access slots, the item
 * registration table and the walk over jointed bodies. Lists are built from the base entries and
 * then the late ones. A slot stores a position in such a list, so moving an entry also changes
 * what the default slots show. The last part uses a fixture that resets the engine before and
 * after the test, links Roots with bearing joints and asks the collector which bodies belong
 * together.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "core/ConnectedBodiesCollector.h"
#include "core/Root.h"
#include "core/build/ItemRegistrationTable.h"
#include "core/inventory/InventoryDefaults.h"
#include "core/inventory/InventoryItemList.h"
#include "app/services/Localization.h"
#include "core/inventory/QuickAccessSlots.h"
#include "core/templates/ItemTemplates.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

// The order of the two calls is part of what the tests check: base entries take positions 0 to 62,
// late ones 63 to 89.
InventoryItemList BuildWithoutMods() {
    InventoryItemList list;
    InventoryDefaults::AddBase(list);
    InventoryDefaults::AddLate(list);
    return list;
}

TEST(Inventory, FixedOrderOfTheBaseEntries) {
    Localization::Clear();
    // Loaded before the list is built, because the titles and descriptions are compared as
    // translated text.
    Localization::LoadCsv("MyLocalization");
    const InventoryItemList list = BuildWithoutMods();
    struct Case {
        int position;
        ItemType type;
        const char* why;
    };
    const Case cases[] = {
        {0, ItemType::Hammer, "first base entry"},
        {5, ItemType::Bearing, "default slot 5"},
        {33, ItemType::Cube, "default slot 1"},
        {50, ItemType::PaintOrange, "last paint"},
        {62, ItemType::Mortar, "last base entry"},
        {63, ItemType::StrutArcMetal, "late entries follow at once without mods"},
        {65, ItemType::Cannon, "two struts before it"},
        {89, ItemType::Shield, "last late entry"},
    };
    // An assertion that stops the test, since the loop below indexes up to 89 and would read past
    // the end of a shorter list.
    ASSERT_EQ(list.size(), 90u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(list[static_cast<size_t>(c.position)].ItemType, c.type);
    }
    EXPECT_EQ(list[0].Title, "Hammer") << "translated from the table";
    EXPECT_EQ(list[0].Description, "Hit a block to knock it off, or a machine to push it.");
    EXPECT_TRUE(list[0].Credit.has_value()) << "credited";
    EXPECT_FALSE(list[2].Credit.has_value()) << "gravity tool: no credit";
}

TEST(Inventory, AddUniqueKeepsModEntries) {
    InventoryItemList list = BuildWithoutMods();
    const size_t before = list.size();
    ItemInfo pixel;
    pixel.ItemType = ItemType::Pixel;
    // The base entries hold a Pixel already, so the refused call must leave the size alone; only
    // the two mod entries account for before + 2.
    EXPECT_FALSE(list.AddUnique(pixel)) << "a second base kind is a duplicate";
    ItemInfo mod;
    mod.ItemType = ItemType::SimpleModBlock;
    mod.IsMod = true;
    mod.ItemData = "a";
    EXPECT_TRUE(list.AddUnique(mod));
    mod.ItemData = "b";
    EXPECT_TRUE(list.AddUnique(mod)) << "mod entries are never duplicates";
    EXPECT_EQ(list.size(), before + 2);
}

TEST(QuickAccess, DefaultsAndSlotRules) {
    QuickAccessSlots slots;
    for (int32_t v : slots.Slots) EXPECT_EQ(v, -1) << "all empty when made";
    slots.Slots = QuickAccessSlots::DefaultSlots();
    const InventoryItemList list = BuildWithoutMods();
    const ItemType bar[] = {ItemType::Cube, ItemType::Hammer, ItemType::ConnectionTool, ItemType::GravityTool,
                            ItemType::Bearing};
    // A slot holds a list position, not an item type. Index 0 leads to position 33, the Cube that
    // the order test calls default slot 1.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list[static_cast<size_t>(slots.Slots[i])].ItemType, bar[i]) << i;
    for (int i = 5; i < QuickAccessSlots::kSlotCount; ++i) EXPECT_EQ(slots.Slots[i], -1);

    std::vector<std::pair<int, int32_t>> added;
    std::vector<int> removed;
    slots.ItemAdded = [&](int slot, int32_t entry) { added.emplace_back(slot, entry); };
    slots.ItemRemoved = [&](int slot) { removed.push_back(slot); };

    // The entry comes first and the start slot second, while the callback gets the slot first.
    // Slots 0 to 4 are taken, so entry 7 lands in slot 5.
    slots.SetSlot(7, 0);
    EXPECT_EQ(added, (std::vector<std::pair<int, int32_t>>{{5, 7}})) << "first free slot at or after the start";
    QuickAccessSlots full;
    // Slots 0 to 4 stay empty and the rest are filled, so a search from 5 finds nothing although
    // free slots exist before it.
    for (int i = 5; i < QuickAccessSlots::kSlotCount; ++i) full.Slots[static_cast<size_t>(i)] = 1;
    full.ItemAdded = slots.ItemAdded;
    full.SetSlot(7, 5);
    EXPECT_EQ(added.size(), 1u) << "slots before the start are never used";

    slots.ClearSlot(14);
    EXPECT_EQ(removed, std::vector<int>{14}) << "clearing an empty slot still notifies";
    slots.ClearSlot(15);
    slots.ClearSlot(-1);
    EXPECT_EQ(removed.size(), 1u) << "outside 0..14 is ignored";
    EXPECT_EQ(slots.FindFreeSlot(15), -1);

    // Three values for fifteen slots: 3 is kept, -7 turns into -1, and the slots past the third
    // become empty.
    const int32_t saved[] = {3, -1, -7};
    slots.Assign(saved);
    EXPECT_EQ(slots.Slots[0], 3);
    EXPECT_EQ(slots.Slots[2], -1) << "a bad saved value is empty";
    EXPECT_EQ(slots.Slots[14], -1) << "a short list leaves the rest empty";
}

TEST(RegistrationTable, PathsMatchTheTemplates) {
    EXPECT_EQ(ItemRegistrationTable::Rows().size(), 75u);
    for (const ItemRegistrationRow& row : ItemRegistrationTable::Rows()) {
        SCOPED_TRACE(std::string(ItemTypeName(row.Type)));
        EXPECT_EQ(ItemRegistrationTable::TemplatePath(row.Type), ItemTemplates::PathOf(row.Type));
    }
    EXPECT_EQ(*ItemRegistrationTable::DecorationTemplatePath(ItemType::CubeTile), "Prefabs/Items/Decorations/CubeTilePrefab");
    EXPECT_FALSE(ItemRegistrationTable::DecorationTemplatePath(ItemType::RectTile));
    // A bearing has no row with a template path, and asking for it gives an empty string instead
    // of failing.
    EXPECT_EQ(ItemRegistrationTable::TemplatePath(ItemType::Bearing), "");
}

class ConnectedBodies : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetStderrEnabled(false);
    }
    void TearDown() override {
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }
    // The body is added along with the Root because Join looks it up on the base, and the tests
    // start their walks from it.
    Root* MakeRoot(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Rigidbody>();
        return go->AddComponent<Root>();
    }
    // `hanging` turns on a bearing of `base`: its joint connects to base's body.
    void Join(Root* base, Root* hanging) {
        // The joint component sits on the hanging object but is listed in the base's
        // BearingJoints, so each end knows the link through different data.
        auto* joint = hanging->gameObject()->AddComponent<ConfigurableJoint>();
        joint->SetConnectedBody(base->GetComponent<Rigidbody>());
        base->BearingJoints.emplace_back(joint);
    }
};

TEST_F(ConnectedBodies, WalksJointsBothWaysOnce) {
    Root* a = MakeRoot("A");
    Root* b = MakeRoot("B");
    Root* c = MakeRoot("C");
    Join(a, b);
    Join(b, c);
    auto* ra = a->GetComponent<Rigidbody>();
    auto* rb = b->GetComponent<Rigidbody>();
    auto* rc = c->GetComponent<Rigidbody>();

    auto fromA = ConnectedBodiesCollector::CollectConnectedBodies(ra);
    EXPECT_EQ(fromA.Bodies, (std::vector<Rigidbody*>{ra, rb, rc}));
    EXPECT_FALSE(fromA.FixedToWorld);
    // Starting at the far end needs both links to be followed from the hanging side to the base.
    auto fromC = ConnectedBodiesCollector::CollectConnectedBodies(rc);
    EXPECT_EQ(fromC.Bodies, (std::vector<Rigidbody*>{rc, rb, ra})) << "first visit order, start first";

    Root* alone = MakeRoot("Alone");
    auto single = ConnectedBodiesCollector::CollectConnectedBodies(alone->GetComponent<Rigidbody>());
    EXPECT_EQ(single.Bodies.size(), 1u);
    EXPECT_FALSE(single.FixedToWorld);

    // A joint to the world fixes the whole group.
    a->gameObject()->AddComponent<ConfigurableJoint>();
    // The new joint on A has no connected body. The walk starts at C, two links away, so the flag
    // has to come from a body reached on the way.
    EXPECT_TRUE(ConnectedBodiesCollector::CollectConnectedBodies(rc).FixedToWorld);
}

}  // namespace
