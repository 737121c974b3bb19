/*
 * Drives builds that arrive as events from a peer or a mod and checks what reaches the scene. A
 * test fills an argument object, dispatches it by event name and then looks the item up by GUID in
 * MultiblocksManager. Listeners set up by the fixture note registrations and log lines, so the
 * order of registration and the reason for a refusal can be checked too. A second fixture adds a
 * drag tool and a carrier item with a bearing, for rows of blocks that get a Root of their own.
 * Refused records must leave the scene as it was.
 */
#include "BuildSceneFixture.h"

#include <algorithm>

#include "core/Decoration.h"
#include "core/build/IBuildTool.h"
#include "core/connections/Connection.h"
#include "core/events/BuildFromModEventArgs.h"
#include "core/events/ConnectionEventArgs.h"
#include "core/events/DecorationEventArgs.h"
#include "core/events/MultiBlockPlacedEventArgs.h"
#include "core/events/SpawnItemEventArgs.h"
#include "core/events/BuildMultiblockArgs.h"
#include "core/tools/DragPlaceTool.h"
#include "engine/platform/Application.h"

namespace {

// Notes the item's GUID and whether its template was active when the copy woke.
class WakeProbe final : public Behaviour {
public:
    // Static because the probes live on copies of the template that the test does not create
    // itself. SetUp empties it, or GUIDs from an earlier test would still be in it.
    static inline std::vector<std::string> SeenGuids;
    void Awake() override { SeenGuids.push_back(GetComponent<MultiBlock>()->GUID.ToString()); }
};

// Does nothing in any of its calls. It gives the tile kind a registered tool, so that the
// decoration test depends on the network event alone.
class IdleTool final : public IBuildTool {
public:
    void Enter(const std::string&) override {}
    void FixedTick() override {}
    void Use() override {}
    void Exit() override {}
    void Tick() override {}
};

class NetworkBuild : public BuildSceneFixture {
protected:
    void SetUp() override {
        BuildSceneFixture::SetUp();
        WakeProbe::SeenGuids.clear();
        // An engine with three connection points.
        Resources::Register(ItemRegistrationTable::TemplatePath(ItemType::Engine), [] {
            GameObject* go = GameObject::Create("Engine");
            // The MultiBlock goes on before the probe, which reads it in Awake.
            auto* item = go->AddComponent<MultiBlock>();
            item->ItemType = ItemType::Engine;
            go->AddComponent<WakeProbe>();
            go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            item->Blocks.emplace_back(GameObject::Create("Cell", go->transform())->AddComponent<Block>());
            // One main point and two extra ones make the three that GetConnections returns, one
            // more than the tests send GUIDs for.
            item->Connection = GameObject::Create("Main", go->transform())->AddComponent<Connection>();
            for (int i = 0; i < 2; ++i)
                item->Connections.emplace_back(GameObject::Create("Extra", go->transform())->AddComponent<Connection>());
            return go;
        });
        Resources::Register(ItemRegistrationTable::TemplatePath(ItemType::SquareTile), [] {
            GameObject* go = GameObject::Create("Tile");
            go->AddComponent<Decoration>()->ItemType = ItemType::SquareTile;
            return go;
        });
        MakeComposition();
        // Both listeners write to the same vector, so the order of connection and item
        // registrations can be compared as one sequence.
        registered = EventBus::AddListener("RegisterConnection", [this](const EventArgs& e) {
            order.push_back("connection " + e.As<ConnectionEventArgs>()->Connection->GUID.ToString());
        });
        registeredItem = EventBus::AddListener("RegisterMultiblock", [this](const EventArgs&) { order.push_back("item"); });
        logToken = Application::AddLogCallback(
            [this](const std::string& m, const std::string&, LogType) { logged.push_back(m); });
    }

    // Gives a valid record for an engine at cell (2, 0, 3) of the ground Root. Tests change single
    // fields afterwards, so that a refusal has one cause.
    SpawnItemEventArgs Spawn(std::string guid, std::vector<std::string> connections) {
        SpawnItemEventArgs args;
        args.RootTransform = groundRoot->transform();
        args.ItemType = ItemType::Engine;
        args.RelativePosition = Root::LocalPositionFromPoint({2, 0, 3});
        args.MultiblockGuid = std::move(guid);
        args.ConnectionGuids = std::move(connections);
        return args;
    }

    // Compares the whole line, so a changed wording in the log makes the tests fail.
    bool Logged(const std::string& line) const { return std::find(logged.begin(), logged.end(), line) != logged.end(); }

    // The callbacks capture this, so their handles are kept in the fixture next to the vectors
    // they fill.
    Subscription registered, registeredItem;
    std::vector<std::string> order, logged;
    CallbackToken logToken;
    const std::string itemGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // c1 and c2 are used for connections in some tests and for items, Roots or decorations in
    // others. What matters is that they parse and differ from itemGuid and from each other.
    const std::string c1 = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    const std::string c2 = "16fd2706-8baf-433b-82eb-8c7fada847da";
};

}  // namespace

TEST_F(NetworkBuild, APeersItemKeepsEveryIdentityAndRegistersConnectionsFirst) {
    // Two GUIDs for three points: the first two points take them in order, and the third has to
    // manage without one.
    EventBus::DispatchEvent("OnBuildFromNetwork", Spawn(itemGuid, {c1, c2}));
    MultiBlock* item = MultiblocksManager::Instance()->GetMultiBlock(itemGuid);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Root.get(), groundRoot);
    EXPECT_TRUE(groundRoot->GetMatrix().contains({2, 0, 3}));
    const std::vector<Connection*> points = item->GetConnections();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0]->GUID.ToString(), c1);
    EXPECT_EQ(points[1]->GUID.ToString(), c2);
    EXPECT_FALSE(points[2]->GUID.IsEmpty()) << "the surplus point keeps its own GUID";
    EXPECT_EQ(order, (std::vector<std::string>{"connection " + c1, "connection " + c2, "item"}))
        << "the third point is not registered here; connections before the item";
    // Exactly one entry with the sent GUID shows that one copy woke, and that its GUID was written
    // before Awake. A copy that woke earlier would have noted a different string.
    EXPECT_EQ(WakeProbe::SeenGuids, std::vector<std::string>{itemGuid}) << "woke only after its GUID was set";
    // This is the shared prototype and not the built copy. Later builds start from it, so its
    // active state must be the same after a build as before.
    GameObject* prototype = Resources::Load(ItemRegistrationTable::TemplatePath(ItemType::Engine));
    EXPECT_TRUE(prototype->activeSelf()) << "the template is active again";
    EXPECT_TRUE(item->gameObject()->activeSelf());
}

TEST_F(NetworkBuild, BadOrDuplicateRecordsBuildNothing) {
    EventBus::DispatchEvent("OnBuildFromNetwork", Spawn(itemGuid, {c1}));
    MultiBlock* live = MultiblocksManager::Instance()->GetMultiBlock(itemGuid);
    ASSERT_NE(live, nullptr);
    // Counted after the live item is in place, so any cell added by a refused record shows as a
    // difference.
    const size_t cells = groundRoot->GetMatrix().size();

    struct Case {
        SpawnItemEventArgs args;
        const char* line;
        const char* why;
    };
    // Uses c2, which no item has, so the record is refused for its kind and not as a duplicate.
    SpawnItemEventArgs noTool = Spawn(c2, {});
    noTool.ItemType = ItemType::WoodBlock;  // a drag kind: no drag tool in this scene
    SpawnItemEventArgs elsewhere = Spawn(itemGuid, {});
    // A free cell away from the live item, so that an occupied place cannot be the reason for the
    // refusal.
    elsewhere.RelativePosition = Root::LocalPositionFromPoint({7, 0, 7});
    const Case cases[] = {
        {elsewhere, "build from network: item 0f8fad5b-d9cb-469f-a165-70867728950e exists already, nothing built",
         "a GUID already registered would lose the live item its registration"},
        {Spawn("nonsense", {}), "build from network: bad item guid nonsense, nothing built", "an item GUID that does not parse"},
        {Spawn(c2, {"nonsense"}), "build from network: bad connection guid, nothing built", "a bad connection GUID"},
        {noTool, "WARNING! nothing was built", "a kind without a placement tool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Emptied for each case, otherwise a line logged by an earlier case could satisfy the
        // check.
        logged.clear();
        EventBus::DispatchEvent("OnBuildFromNetwork", c.args);
        EXPECT_TRUE(Logged(c.line));
        EXPECT_EQ(groundRoot->GetMatrix().size(), cells);
    }
    // A frame is run before the look-up, so that work left for the end of a frame has been done
    // when the live item is checked.
    Frames(1);
    EXPECT_EQ(MultiblocksManager::Instance()->GetMultiBlock(itemGuid), live) << "the live item stays registered";
}

// The mod event is sent without connection GUIDs, so the points must get their own. Two engines
// with three points each give six, and a GUID shared between the copies would lower the unique
// count.
TEST_F(NetworkBuild, ModBuildsGetFreshConnectionGuidsEveryTime) {
    std::vector<std::string> seen;
    for (int i = 0; i < 2; ++i) {
        BuildFromModEventArgs args;
        args.ItemType = ItemType::Engine;
        args.Root = groundRoot;
        // The engines go to x cells 0 and 3, so the second one does not meet the first.
        args.RelativePosition = Root::LocalPositionFromPoint({i * 3, 0, 0});
        args.MultiblockGuid = i == 0 ? itemGuid : c2;
        EventBus::DispatchEvent("BuildFromMod", args);
        MultiBlock* item = MultiblocksManager::Instance()->GetMultiBlock(args.MultiblockGuid);
        ASSERT_NE(item, nullptr);
        for (Connection* c : item->GetConnections()) seen.push_back(c->GUID.ToString());
    }
    std::vector<std::string> unique = seen;
    // Sorted first because std::unique drops only equal neighbours.
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(unique.size(), 6u);
    // The vector also holds an "item" entry for each build, so only the entries with the
    // connection prefix are counted. A peer's build behaves differently: there the surplus point
    // is not registered.
    EXPECT_EQ(std::count_if(order.begin(), order.end(), [](const std::string& s) { return s.starts_with("connection"); }), 6)
        << "every point of a mod's item is registered";
}

TEST_F(NetworkBuild, APeersDecorationChangesTheItemsHash) {
    EventBus::DispatchEvent("OnBuildFromNetwork", Spawn(itemGuid, {}));
    MultiBlock* item = MultiblocksManager::Instance()->GetMultiBlock(itemGuid);
    ASSERT_NE(item, nullptr);
    // Whatever tool the composition set for this kind is taken out first, so that the idle one can
    // take its place.
    controller->ToolsControls.erase(ItemType::SquareTile);
    ASSERT_TRUE(controller->SetupTool(ItemType::SquareTile, std::make_shared<IdleTool>()));
    // Taken before the event, because the same item is hashed again once the decoration hangs on
    // it.
    const int32_t before = item->GetHash();
    DecorationEventArgs args;
    args.MultiblockGuid = itemGuid;
    args.DecorationGuid = c1;
    args.ItemType = ItemType::SquareTile;
    args.RelativePosition = {0, 0.3f, 0};
    EventBus::DispatchEvent("DecorationCreateFromNetwork", args);
    ASSERT_EQ(item->Decorations.size(), 1u);
    Decoration* decoration = item->Decorations[0].get();
    EXPECT_EQ(decoration->GUID.ToString(), c1);
    EXPECT_EQ(decoration->MultiBlock.get(), item);
    // The decoration must be a child of the item, so that it moves with it, in addition to being
    // in its list.
    EXPECT_EQ(decoration->transform()->parent(), item->transform());
    EXPECT_NE(item->GetHash(), before);

    // Only the decoration GUID is spoilt. The item GUID is still good, so the refusal cannot come
    // from a missing item.
    args.DecorationGuid = "nonsense";
    EventBus::DispatchEvent("DecorationCreateFromNetwork", args);
    EXPECT_EQ(item->Decorations.size(), 1u) << "a bad decoration GUID builds nothing";
}

TEST_F(NetworkBuild, ABearingBuildNamingAMissingCellOrSideBuildsNothing) {
    EventBus::DispatchEvent("OnBuildFromNetwork", Spawn(itemGuid, {}));
    struct Case {
        int32_t index;
        int side;
    };
    // The engine has one cell, so 0 is its only valid index, and 1 and -1 lie just outside. The
    // sides 6 and -1 do the same for the side while the cell index is good.
    for (const Case& c : {Case{1, 0}, Case{-1, 0}, Case{0, 6}, Case{0, -1}}) {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.side));
        logged.clear();
        MultiBlockPlacedEventArgs args;
        args.BearingMultiblockGuid = itemGuid;
        args.BlockIndex = c.index;
        // The cast carries a number that names no side into the event, as a received value could.
        args.Side = static_cast<BlockSide>(c.side);
        args.ItemType = ItemType::Wheel;
        args.MultiblockGuid = c2;
        args.RootGuid = c1;
        EventBus::DispatchEvent("OnBuildMultiblockOnBearingFromNetwork", args);
        EXPECT_EQ(MultiblocksManager::Instance()->GetMultiBlock(c2), nullptr);
        // Only the start of the line is compared, so the rest of it may differ from case to case.
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& s) {
            return s.starts_with("build on bearing from network: no cell");
        }));
    }
}

namespace {

// A peer's frame blocks: one on a Root, and a dragged row hung on a bearing under the sender's Root GUID.
class NetworkDragBuild : public NetworkBuild {
protected:
    void SetUp() override {
        // Comes first because it creates the composition, whose controller is used below, and
        // registers the engine template that the carrier is built from.
        NetworkBuild::SetUp();
        Resources::Register("Prefabs/Items/TestFrame", [] {
            GameObject* go = GameObject::Create("Frame");
            go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            auto* item = go->AddComponent<MultiBlock>();
            // Item, collider and cell sit on one object here, so the cell's centre is the item's
            // origin.
            item->ItemType = ItemType::WoodBlock;
            item->Blocks.emplace_back(go->AddComponent<Block>());
            return go;
        });
        auto drag = std::make_shared<DragPlaceTool>();
        // The tool gets the bare name, while the template is registered above with its folder in
        // front.
        drag->TemplateName = "TestFrame";
        // The base fixture has no drag tool for this kind, which its test of bad records relies
        // on. The tool is therefore added here and not there.
        controller->ToolsControls.erase(ItemType::WoodBlock);
        ASSERT_TRUE(controller->SetupTool(ItemType::WoodBlock, drag));
        EventBus::DispatchEvent("OnBuildFromNetwork", Spawn(itemGuid, {}));
        carrier = MultiblocksManager::Instance()->GetMultiBlock(itemGuid);
        ASSERT_NE(carrier, nullptr);
        Block* cell = carrier->Blocks[0].get();
        GameObject* bearing = GameObject::Create("Bearing", cell->transform());
        // Cells are 0.5 wide, so 0.25 above the centre is the top face, the one that Row names as
        // BlockSide::Up.
        bearing->transform()->SetLocalPosition({0, 0.25f, 0});
        cell->SetBearing(bearing);
    }
    // Describes two frame blocks in cells (2, 1, 3) and (3, 1, 3). The first is directly above the
    // carrier's cell (2, 0, 3) and is therefore the attached one. Positions, rotations and item
    // GUIDs belong together by index, so the three lists must have the same length.
    BuildMultiblockArgs Row() const {
        BuildMultiblockArgs args;
        args.RootGuid = rootGuid;
        args.BearingMultiblockGuid = itemGuid;
        args.BlockIndex = 0;
        args.Side = BlockSide::Up;
        args.ItemType = ItemType::WoodBlock;
        for (int i = 0; i < 2; ++i) {
            args.RelativePositions.push_back(Root::LocalPositionFromPoint({2 + i, 1, 3}));
            args.RelativeRotations.push_back(Quaternion::identity);
        }
        args.MultiblockGuids = {rowA, rowB};
        args.AttachedMultiblockGuid = rowA;
        return args;
    }
    size_t RootCount() const { return GameObject::FindObjectsOfType<Root>().size(); }

    MultiBlock* carrier = nullptr;
    const std::string rootGuid = "9a3c1f5e-2b4d-4c6e-8f1a-3b5d7f9a1c2e";
    const std::string rowA = "1b2c3d4e-5f6a-4b7c-8d9e-0f1a2b3c4d5e";
    const std::string rowB = "2c3d4e5f-6a7b-4c8d-9e0f-1a2b3c4d5e6f";
};

}  // namespace

TEST_F(NetworkDragBuild, FrameBlocksAndABearingRowKeepThePeersIdentities) {
    SpawnItemEventArgs single = Spawn(c1, {});
    single.ItemType = ItemType::WoodBlock;
    single.RelativePosition = Root::LocalPositionFromPoint({5, 0, 5});
    EventBus::DispatchEvent("OnBuildFromNetwork", single);
    MultiBlock* frame = MultiblocksManager::Instance()->GetMultiBlock(c1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Root.get(), groundRoot);

    // Counted after the single frame was built. That one joined the ground Root, so the one extra
    // Root can only come from the row.
    const size_t roots = RootCount();
    EventBus::DispatchEvent("OnBuildMultiblocksOnBearingFromNetwork", Row());
    ASSERT_EQ(RootCount(), roots + 1);
    MultiBlock* a = MultiblocksManager::Instance()->GetMultiBlock(rowA);
    MultiBlock* b = MultiblocksManager::Instance()->GetMultiBlock(rowB);
    ASSERT_TRUE(a && b);
    Root* hinged = a->Root.get();
    ASSERT_NE(hinged, nullptr);
    // Both blocks must share the new Root. A Root for each block would let the row fall apart into
    // two bodies.
    EXPECT_EQ(hinged, b->Root.get());
    EXPECT_EQ(hinged->GUID.ToString(), rootGuid);
    EXPECT_EQ(hinged->GetMatrix().size(), 2u);
    EXPECT_EQ(hinged->MultiblockAttachedToBearing.get(), a);
    // The joint is looked up from the carrier's side, which shows that the row is really hinged to
    // the cell and not just placed above it.
    EXPECT_NE(carrier->Blocks[0]->GetJointBySide(BlockSide::Up), nullptr);
}

TEST_F(NetworkDragBuild, ABadRowBuildsNothing) {
    struct Case {
        const char* why;
        std::function<void(BuildMultiblockArgs&)> spoil;
        // Null means that the case checks only the untouched scene and not a log line.
        const char* line;
    };
    // Each entry spoils one thing in a good row. With the GUID given twice, both blocks carry
    // rowA, so the attached one is still found and the repetition is what has to be noticed.
    const Case cases[] = {
        {"one rotation short", [](BuildMultiblockArgs& a) { a.RelativeRotations.pop_back(); }, nullptr},
        {"a cell the item lacks", [](BuildMultiblockArgs& a) { a.BlockIndex = 3; }, nullptr},
        {"a side out of range", [](BuildMultiblockArgs& a) { a.Side = static_cast<BlockSide>(9); }, nullptr},
        {"no item is the attached one", [](BuildMultiblockArgs& a) { a.AttachedMultiblockGuid = "x"; },
         "multiblockAttachedToBearing null"},
        {"a root GUID that does not parse", [](BuildMultiblockArgs& a) { a.RootGuid = "nonsense"; }, nullptr},
        {"one GUID twice", [](BuildMultiblockArgs& a) { a.MultiblockGuids[1] = a.MultiblockGuids[0]; }, nullptr},
        {"an empty row", [](BuildMultiblockArgs& a) {
             // The three lists are emptied together, so their lengths still agree and the row is
             // not refused for a mismatch.
             a.MultiblockGuids.clear();
             a.RelativePositions.clear();
             a.RelativeRotations.clear();
         }, nullptr},
    };
    const size_t roots = RootCount();
    const size_t items = GameObject::FindObjectsOfType<MultiBlock>().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        logged.clear();
        // A fresh row for each case, so that the damage does not add up.
        BuildMultiblockArgs args = Row();
        c.spoil(args);
        EventBus::DispatchEvent("OnBuildMultiblocksOnBearingFromNetwork", args);
        // Objects made and then destroyed by a refused build may last until the end of the frame,
        // so a frame is run before counting.
        Frames(1);
        // Catches a Root that was created for the row and left behind empty.
        EXPECT_EQ(RootCount(), roots);
        EXPECT_EQ(GameObject::FindObjectsOfType<MultiBlock>().size(), items);
        EXPECT_EQ(MultiblocksManager::Instance()->GetMultiBlock(rowA), nullptr);
        if (c.line) {
            EXPECT_TRUE(Logged(c.line));
        }
    }
}
