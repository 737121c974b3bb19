/*
 * Tests the build controller from bare tool selection up to placing items in a composed scene. The
 * first group registers tools that log their calls, so the order of Enter, FixedTick, Use and Exit
 * can be compared. The next ones use the full composition, where aiming and stepping frames move a
 * ghost and a tap then places an item on the ground, on another item or on a bearing. The LookAt
 * group sets up a controller by hand and checks which on-screen buttons it shows for the block in
 * view. The remaining tests cover how the composition starts, how it equips a new local player,
 * and how it fills the inventory.
 */
#include "BuildSceneFixture.h"

#include <memory>

#include "app/services/AnalyticsService.h"
#include "app/services/GameConstants.h"
#include "app/services/Localization.h"
#include "blocks/connections/ConnectTool.h"
#include "blocks/connections/ConnectionRules.h"
#include "blocks/mods/SimpleModBlock.h"
#include "blocks/switches/PushButton.h"
#include "blocks/switches/Switcher.h"
#include "core/Decoration.h"
#include "core/build/BuildDeviceHooks.h"
#include "core/build/IBuildTool.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/components/PassengerSeat.h"
#include "core/connections/Connection.h"
#include "core/events/BuildRequestEventArgs.h"
#include "core/events/ItemTypeArgs.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "core/events/StringEventArgs.h"
#include "core/world/SoundsManager.h"
#include "core/events/ToolChangedArgs.h"
#include "core/events/ValueSetEventArgs.h"
#include "core/inventory/InventoryItemList.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "player/BlockPlacementTool.h"
#include "player/ConnectionHandTool.h"
#include "tutorial/TutorialManager.h"
#include <algorithm>
#include "core/events/BuildControllerEventArgs.h"
#include "core/events/RootEventArgs.h"
#include "saves/SaveManager.h"

namespace {

// Writes every call into a shared log as "<kind>:<slot>".
class RecordingTool final : public IBuildTool {
public:
    // The log is held by reference and shared by all tools of a test, so it shows the order of
    // calls across tools. It must outlive them.
    RecordingTool(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void Enter(const std::string& data) override { log_.push_back(name_ + ":Enter(" + data + ")"); }
    void FixedTick() override { log_.push_back(name_ + ":FixedTick"); }
    void Use() override { log_.push_back(name_ + ":Use"); }
    void Exit() override { log_.push_back(name_ + ":Exit"); }
    void Tick() override { log_.push_back(name_ + ":Tick"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// A controller alone, with no camera, ground or composed tools. Each test registers just the kinds
// it needs.
class BuildControllerTools : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears objects left by an earlier test; the hooks are installed after that, before the
        // controller is created.
        Engine::Reset();
        DependencyInjector::InstallHooks();
        Debug::SetStderrEnabled(false);
        controller = GameObject::Create("BuildController")->AddComponent<BuildController>();
    }
    void TearDown() override {
        Engine::Reset();
        // Stderr output is a global switch that SetUp turned off, so it has to be turned on again
        // for whatever suite runs next.
        Debug::SetStderrEnabled(true);
    }
    // Names the tool after its kind, so log entries read like "Mortar:Exit". Registration must
    // succeed, which means a test can call this only once for each kind.
    void Register(ItemType type) {
        ASSERT_TRUE(controller->SetupTool(type, std::make_shared<RecordingTool>(log, std::string(ItemTypeName(type)))));
    }

    BuildController* controller = nullptr;
    std::vector<std::string> log;
};

TEST_F(BuildControllerTools, ChangeWrapsAcrossAllKinds) {
    for (int i = 0; i < kItemTypeCount; ++i) Register(static_cast<ItemType>(i));
    std::vector<std::string> announced;
    // The event must carry the very tool object the controller holds for that kind, not a copy or
    // the tool that was left.
    Subscription a = EventBus::AddListener("OnControlSelected", [&](const EventArgs& e) {
        const auto* args = e.As<ToolChangedArgs>();
        ASSERT_NE(args, nullptr);
        EXPECT_EQ(args->Tool, controller->GetTool(args->ItemType));
        announced.push_back("selected " + std::string(ItemTypeName(args->ItemType)));
    });
    Subscription b = EventBus::AddListener("LocalPlayerToolChanged", [&](const EventArgs& e) {
        announced.push_back("changed " + std::string(ItemTypeName(e.As<ItemTypeArgs>()->ItemType)));
    });

    controller->ItemData = "data";
    controller->Change(ItemType::Mortar, false);
    EXPECT_TRUE(announced.empty()) << "a direct selection announces only when asked";
    // Drops the Enter call that came from selecting Mortar, so that the log holds just the wrap
    // that follows.
    log.clear();
    controller->Change();
    EXPECT_EQ(controller->SelectedTool(), ItemType::WoodBlock) << "the last kind wraps to kind 0";
    // The old tool is left before the new one is entered, and the new one receives ItemData. With
    // the order reversed, the old tool's clean-up could undo what the new one had just set up.
    EXPECT_EQ(log, (std::vector<std::string>{"Mortar:Exit", "WoodBlock:Enter(data)"}));
    EXPECT_EQ(announced, (std::vector<std::string>{"selected WoodBlock", "changed WoodBlock"}));

    controller->ChangeReverse();
    EXPECT_EQ(controller->SelectedTool(), ItemType::Mortar) << "kind 0 wraps back to the last kind";

    // A full turn forward visits every kind once and comes back.
    for (int i = 0; i < kItemTypeCount; ++i) controller->Change();
    // With a tool for each kind, kItemTypeCount single steps lead back to the start. A step that
    // skipped or repeated a kind would end elsewhere.
    EXPECT_EQ(controller->SelectedTool(), ItemType::Mortar);
}

// Selection walks to the next kind that has a tool, in either direction, and wraps at the ends.
// From 13 it jumps to 115; from 115 it goes past the end and on from 0 to 11.
TEST_F(BuildControllerTools, ChangePassesOverKindsWithoutATool) {
    Register(ItemType::Nothing);      // 11
    Register(ItemType::Hammer);       // 13
    Register(ItemType::PaintOrange);  // 115
    controller->Change(ItemType::Hammer, false);
    controller->Change();
    EXPECT_EQ(controller->SelectedTool(), ItemType::PaintOrange) << "14..114 have no tool";
    controller->Change();
    EXPECT_EQ(controller->SelectedTool(), ItemType::Nothing) << "wraps over 116 and 0..10";
    controller->ChangeReverse();
    EXPECT_EQ(controller->SelectedTool(), ItemType::PaintOrange);
}

TEST_F(BuildControllerTools, AKindRegistersOnce) {
    Register(ItemType::Hammer);
    IBuildTool* first = controller->GetTool(ItemType::Hammer);
    // The second registration is refused and its tool dropped, so pointers to the first tool
    // handed out earlier stay valid.
    EXPECT_FALSE(controller->SetupTool(ItemType::Hammer, std::make_shared<RecordingTool>(log, "second")));
    EXPECT_EQ(controller->GetTool(ItemType::Hammer), first);
}

TEST_F(BuildControllerTools, PlaceWinsOverDeleteOfTheSameStep) {
    Register(ItemType::WoodBlock);
    int used = 0;
    Subscription s = EventBus::AddListener("LocalPlayerToolUsed", [&](const EventArgs&) { ++used; });
    // Both requests are made before a single physics step runs. One step carries out one of them,
    // and placing goes first.
    controller->Place();
    controller->Delete();
    controller->FixedUpdate();
    EXPECT_EQ(used, 1);
    EXPECT_FALSE(controller->PlaceRequested());
    EXPECT_TRUE(controller->DeleteRequested()) << "the delete waits for the next step";
    // FixedTick comes before Use, so the tool has refreshed its aim by the time it acts.
    EXPECT_EQ(log, (std::vector<std::string>{"WoodBlock:FixedTick", "WoodBlock:Use"}));
    controller->FixedUpdate();
    EXPECT_FALSE(controller->DeleteRequested());
    EXPECT_EQ(used, 1) << "a delete is no tool use";
}

// A change to an item is refused while its online group is unknown or still loading, and the
// refusal shows the text the caller passed in.
TEST_F(BuildControllerTools, RefusesWhileTheItemsGroupLoads) {
    GameObject* rootObject = GameObject::Create("Root");
    Root* root = rootObject->AddComponent<Root>();
    OnlinePlayRoot* online = rootObject->AddComponent<OnlinePlayRoot>();
    online->GroupId = 7;
    // The item reaches its group through its Root: item, Root, OnlinePlayRoot, GroupId 7. A break
    // in this chain would change the answer.
    root->OnlinePlayRoot = online;
    MultiBlock* item = GameObject::Create("Item", rootObject->transform())->AddComponent<MultiBlock>();
    item->SetRoot(root);
    std::vector<std::string> errors;
    Subscription s = EventBus::AddListener("NewErrorMessage", [&](const EventArgs& e) {
        errors.push_back(e.As<StringEventArgs>()->Text);
    });

    EXPECT_TRUE(BuildController::AllowedWhileLoading(item, "Can't setup until loaded")) << "offline: always";
    // The presence of this manager is what makes the game count as online; the check above ran
    // before it existed.
    GameObject::Create("Online")->AddComponent<OnlinePlayManager>();
    GroupsManager* groups = GameObject::Create("Groups")->AddComponent<GroupsManager>();

    struct Case {
        bool makeGroup;
        bool loading;
        const MultiBlock* item;
        bool allowed;
        const char* why;
    };
    // The order of the rows matters. The first needs group 7 to be absent, the second creates it
    // through EnsureGroup, and it then stays for the rest.
    const Case cases[] = {
        {false, false, item, false, "online, the item's group is unknown"},
        {true, true, item, false, "the group still loads"},
        {true, false, item, true, "the group has loaded"},
        {true, true, nullptr, true, "no item: nothing to wait for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        errors.clear();
        if (c.makeGroup) groups->EnsureGroup(7).NotSynced = c.loading;
        EXPECT_EQ(BuildController::AllowedWhileLoading(c.item, "Can't setup until loaded"), c.allowed);
        if (c.allowed) EXPECT_TRUE(errors.empty());
        else EXPECT_EQ(errors, std::vector<std::string>{"Can't setup until loaded"});
    }
}

using BuildControllerPlacing = BuildSceneFixture;

// Places a wheel on the ground and a second one on top of it, checking the ghost, the event, the
// registry, the Root's matrix and the sound along the way.
TEST_F(BuildControllerPlacing, PlacesOnTheGroundThenOnTheItem) {
    auto* sounds = GameObject::Create("Sounds")->AddComponent<SoundsManager>();
    const std::shared_ptr<AudioClip> placeSound = AudioClip::CreateSilent("place", 4410, 1, 44100);
    // A wheel template with a known sound, so the clip played later can be compared by pointer.
    // Its box is 0.5 on each side and fills exactly one cell.
    Resources::Register(ItemRegistrationTable::TemplatePath(ItemType::Wheel), [placeSound] {
        GameObject* go = GameObject::Create("Wheel");
        auto* item = go->AddComponent<MultiBlock>();
        item->ItemType = ItemType::Wheel;
        item->PlaceSound = placeSound;
        go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        item->Blocks.emplace_back(GameObject::Create("Cell", go->transform())->AddComponent<Block>());
        return go;
    });
    MakeComposition();
    std::vector<BuildRequestEventArgs> created;
    Subscription s = EventBus::AddListener("MultiblockCreated", [&](const EventArgs& e) {
        created.push_back(*e.As<BuildRequestEventArgs>());
    });
    int registered = 0;
    // Counted apart from "MultiblockCreated", because registering an item twice would not show in
    // that event.
    Subscription r = EventBus::AddListener("RegisterMultiblock", [&](const EventArgs&) { ++registered; });
    controller->Change(ItemType::Wheel, true);
    Aim({1.1f, 0, 0.6f});
    Frames(2);
    GameObject* ghost = injector->Preview("WheelPreview");
    ASSERT_TRUE(ghost->activeSelf()) << "the ghost stands on the ground";
    // Cells are 0.5 wide. The aim point (1.1, 0, 0.6) falls in cell 2 along x (1.0 to 1.5) and
    // cell 1 along z (0.5 to 1.0), whose centres are 1.25 and 0.75.
    EXPECT_EQ(ghost->transform()->position(), Vector3(1.25f, 0.25f, 0.75f)) << "centre of cell (2, 0, 1)";

    controller->Place();
    Frames(1);
    EXPECT_TRUE(created.empty()) << "a tap within 0.1 s of taking the tool places nothing";
    // Lets the 0.1 s after the tool change run out. The early tap was dropped, not kept: just one
    // item is created after the second tap.
    Frames(5);
    controller->Place();
    Frames(1);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(registered, 1) << "a ground placement registers its item once";
    EXPECT_TRUE(created[0].IsGrounded);
    EXPECT_EQ(created[0].ItemType, ItemType::Wheel);
    EXPECT_EQ(created[0].RootGuid, groundRoot->GUID.ToString());
    EXPECT_EQ(created[0].RelativePosition, Vector3(1.25f, 0.25f, 0.75f));
    // The Root's matrix is keyed by cell, so this finds the new item by place and independently of
    // the event.
    Block* cell = groundRoot->GetMatrix().Get({2, 0, 1});
    ASSERT_NE(cell, nullptr);
    MultiBlock* first = cell->MultiBlock.get();
    EXPECT_TRUE(first->IsGrounded);
    EXPECT_EQ(MultiblocksManager::Instance()->GetMultiBlock(created[0].MultiblockGuid), first);
    ASSERT_EQ(sounds->SourcesPool.size(), 1u) << "the place sound through the pool";
    const AudioSource* played = sounds->SourcesPool[0].get();
    EXPECT_EQ(played->clip(), placeSound);
    // The sound is played at the item's position through a pooled source, not on the item, so the
    // one pool entry must have been moved there.
    EXPECT_EQ(played->transform()->position(), first->transform()->position());
    EXPECT_EQ(played->pitch(), 1.0f);

    // Aimed at the top of that item: the next one stands on it, on the same Root, not grounded.
    Aim({1.25f, 0.5f, 0.75f});
    Frames(2);
    controller->Place();
    Frames(1);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(registered, 2);
    EXPECT_FALSE(created[1].IsGrounded);
    // The ray ends on the first item's top face at y 0.5, and the new item takes the cell above
    // it: (2, 1, 1) instead of (2, 0, 1).
    Block* above = groundRoot->GetMatrix().Get({2, 1, 1});
    ASSERT_NE(above, nullptr);
    EXPECT_NE(above->MultiBlock.get(), first);
    EXPECT_EQ(groundRoot->GetMultiBlocks().size(), 2u);
}

TEST_F(BuildControllerPlacing, NoPlacingWhileHiddenCollidedOrBusy) {
    MakeComposition();
    int created = 0;
    Subscription s = EventBus::AddListener("MultiblockCreated", [&](const EventArgs&) { ++created; });
    controller->Change(ItemType::Engine, false);
    // Waits out the pause after a tool change, so that the refusals below cannot be put down to
    // it.
    Frames(6);

    Aim({0, 0, 30});  // the ray ends before it reaches anything
    Frames(1);
    EXPECT_FALSE(injector->Preview("EnginePreview")->activeSelf());
    controller->Place();
    Frames(1);
    EXPECT_EQ(created, 0) << "hidden ghost";

    Aim({0.1f, 0, 0.1f});
    Frames(1);
    auto* preview = injector->Preview("EnginePreview")->GetComponent<Preview>();
    // Set by hand after the frame that moved the ghost, so the tap sees an overlap although
    // nothing really stands in the way.
    preview->IsCollided = true;
    controller->Place();
    Frames(1);
    EXPECT_EQ(created, 0) << "collided ghost";
    preview->IsCollided = false;

    groundRoot->IsSeparating = true;
    controller->Place();
    Frames(1);
    EXPECT_EQ(created, 0) << "busy Root";
    groundRoot->IsSeparating = false;
    // With all three obstacles cleared, the same tap works. Creating exactly one item also shows
    // that the three refused taps were not saved up.
    controller->Place();
    Frames(1);
    EXPECT_EQ(created, 1);
}

TEST_F(BuildControllerPlacing, CompositionRegistersTheTableAndTheEmptyHand) {
    MakeComposition();
    // The check compares two booleans, so it fails both when a placement kind has no tool and when
    // another kind has one.
    for (const ItemRegistrationRow& row : ItemRegistrationTable::Rows()) {
        SCOPED_TRACE(std::string(ItemTypeName(row.Type)));
        // Drag and decoration tools come with their own work; until then those kinds stay free.
        EXPECT_EQ(controller->GetTool(row.Type) != nullptr, row.Tool == BuildToolKind::Placement);
    }
    // The empty hand is a tool like the others, so a player holding nothing still has a valid tool
    // selected.
    EXPECT_NE(controller->GetTool(ItemType::Nothing), nullptr);
    EXPECT_EQ(controller->GetTool(ItemType::SmallPipeLong), nullptr) << "not in the table";
    EXPECT_NE(injector->ConnectionRules, nullptr);
    ASSERT_NE(injector->QuickAccess, nullptr);
    EXPECT_EQ(injector->QuickAccess->Slots[0], 33);
}

TEST_F(BuildControllerPlacing, LaterToolsSlotIn) {
    // Fills the Drag slot before composing, since the factories are used while the tools are set
    // up. The row must be present because drag kinds come from the registration table.
    DependencyInjector::SetToolFactory(DependencyInjector::ToolSlot::Drag,
                                       [&](DependencyInjector&, ItemType type, const ItemRegistrationRow* row) {
                                           EXPECT_NE(row, nullptr);
                                           return std::make_shared<RecordingTool>(toolLog, std::string(ItemTypeName(type)));
                                       });
    MakeComposition();
    // The factories are static and this one captures the test by reference. Left in place, it
    // would be called by later compositions with dangling references.
    DependencyInjector::ClearToolFactories();
    for (ItemType type : {ItemType::WoodBlock, ItemType::Cube, ItemType::GoldenBlock, ItemType::NoCollisionBlock})
        EXPECT_NE(controller->GetTool(type), nullptr) << ItemTypeName(type);
    // Only the Drag slot was filled, so a decoration kind still has no tool.
    EXPECT_EQ(controller->GetTool(ItemType::SquareTile), nullptr);
}

TEST_F(BuildControllerPlacing, InstantiateItemAndWorldEdge) {
    MakeComposition();
    // The three kinds that return null do so for different reasons, so a caller has to handle null
    // and must not read it as a missing template alone.
    EXPECT_EQ(injector->InstantiateItem(ItemType::Bearing, nullptr), nullptr) << "callers use the bearing path";
    EXPECT_EQ(injector->InstantiateItem(ItemType::SquareTile, nullptr), nullptr) << "decorations have their own";
    EXPECT_EQ(injector->InstantiateItem(ItemType::RailsBend, nullptr), nullptr) << "no template";
    GameObject* wheel = injector->InstantiateItem(ItemType::Wheel, groundRoot->transform());
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->GetComponent<MultiBlock>()->ItemType, ItemType::Wheel);

    struct Case {
        Vector3 p;
        bool out;
        const char* why;
    };
    // Near 80000 neighbouring floats are 0.0078125 apart, so 80000.01 is stored as about
    // 80000.0078. That is still greater than 80000; a much smaller excess would round back onto
    // the edge and count as inside.
    const Case cases[] = {
        {{80000, -80000, 80000}, false, "the edge itself is inside"},
        {{80000.01f, 0, 0}, true, "x beyond"},
        {{0, -80000.01f, 0}, true, "y below"},
        {{0, 0, 80000.01f}, true, "z beyond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(DependencyInjector::IsOutOfWorld(c.p), c.out);
    }
}

}  // namespace

namespace {

using BearingAttachment = BuildSceneFixture;

// Attaches a wheel to a bearing the way a peer's message does: with a given Root name and without
// an announcement.
TEST_F(BearingAttachment, PeerBuildMakesAJoinedRootWithItsIdentity) {
    // A carrying item on the ground with a bearing on its right face.
    GameObject* baseObject = Instantiate(ItemRegistrationTable::TemplatePath(ItemType::Engine), groundRoot->transform());
    baseObject->transform()->SetLocalPosition(Root::LocalPositionFromPoint({0, 0, 0}));
    MultiBlock* base = baseObject->GetComponent<MultiBlock>();
    base->SetRoot(groundRoot);
    ASSERT_TRUE(groundRoot->Put(*base, false));
    Block* cell = base->Blocks[0].get();
    GameObject* bearing = GameObject::Create("Bearing", cell->transform());
    // The cell's half width is 0.25, so this offset lies exactly on its right face. The rotation
    // makes the bearing look outward along +X.
    bearing->transform()->SetLocalPosition({0.25f, 0, 0});
    bearing->transform()->SetLocalRotation(Quaternion::LookRotation(Vector3::right));
    cell->SetBearing(bearing);
    ASSERT_EQ(cell->GetBearingBySide(BlockSide::Right), bearing);

    int registered = 0, announced = 0;
    Subscription r = EventBus::AddListener("RegisterMultiblock", [&](const EventArgs&) { ++registered; });
    Subscription a = EventBus::AddListener("MultiblockCreatedOnBearing", [&](const EventArgs&) { ++announced; });
    // The position is the centre of cell (1, 0, 0), the neighbour on the bearing's side: (1 + 0.5)
    // x 0.5 = 0.75 along x.
    GameObject* wheelObject = Instantiate(ItemRegistrationTable::TemplatePath(ItemType::Wheel), groundRoot->transform(),
                                          {0.75f, 0.25f, 0.25f}, Quaternion::identity);
    MultiBlock* wheel = wheelObject->GetComponent<MultiBlock>();
    const std::string rootGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    BlockPlacementTool::AttachToBearing(*cell, *wheel, BlockSide::Right, false, rootGuid, 12, "", {});

    Root* hanging = wheel->Root.get();
    ASSERT_NE(hanging, nullptr);
    // An item on a bearing must turn freely, so it cannot share the ground's Root; it gets one of
    // its own, joined to the carrying Root.
    ASSERT_NE(hanging, groundRoot);
    EXPECT_EQ(hanging->GUID.ToString(), rootGuid) << "a peer's build keeps its Root name";
    EXPECT_EQ(hanging->MultiblockAttachedToBearing.get(), wheel);
    EXPECT_EQ(hanging->GetMatrix().size(), 1u) << "put on the new Root";
    // Registration and announcement are separate. The item must be known locally, but announcing
    // it would send the peer's own build back to it.
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(announced, 0) << "no announcement for a peer's build";
    auto* joint = hanging->GetComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    // The joint sits on the hanging Root, yet the cell finds it by side and the carrying Root
    // lists it, so either end can clean it up.
    EXPECT_EQ(cell->GetJointBySide(BlockSide::Right), joint);
    EXPECT_EQ(groundRoot->BearingJoints.size(), 1u);
    // The free axis is the normal of the face that carries the bearing. Everything else is locked,
    // so the wheel turns in place and cannot drift off.
    EXPECT_EQ(joint->angularXMotion(), ConfigurableJointMotion::Free) << "a right face turns about x";
    EXPECT_EQ(joint->angularYMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint->angularZMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint->xMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint->angularXDrive(), GameConstants::FreeBearingDrive);
}

TEST_F(BearingAttachment, ABadPeerRootNameDropsTheMessage) {
    GameObject* baseObject = Instantiate(ItemRegistrationTable::TemplatePath(ItemType::Engine), groundRoot->transform());
    MultiBlock* base = baseObject->GetComponent<MultiBlock>();
    base->SetRoot(groundRoot);
    ASSERT_TRUE(groundRoot->Put(*base, false));
    Block* cell = base->Blocks[0].get();
    GameObject* bearing = GameObject::Create("Bearing", cell->transform());
    bearing->transform()->SetLocalPosition({0, 0.25f, 0});
    cell->SetBearing(bearing);
    // Counted before the messages, so that a Root made and then abandoned would show up as a
    // difference.
    const size_t roots = GameObject::FindObjectsOfType<Root>().size();

    struct Case {
        std::string guid;
        BlockSide side;
        const char* why;
    };
    // Each row breaks one thing only. The first names the side that does have a bearing, the
    // second gives a well-formed GUID.
    const Case cases[] = {
        {"not-a-guid", BlockSide::Up, "a GUID text that is no GUID"},
        {"0f8fad5b-d9cb-469f-a165-70867728950e", BlockSide::Left, "a side without a bearing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GameObject* wheelObject = Instantiate(ItemRegistrationTable::TemplatePath(ItemType::Wheel), nullptr);
        // The item was made for the message before it was found to be bad, so the call has to
        // destroy it; the Ref shows whether that happened.
        Ref<GameObject> wheelRef(wheelObject);
        BlockPlacementTool::AttachToBearing(*cell, *wheelObject->GetComponent<MultiBlock>(), c.side, false, c.guid, 3, "", {});
        EXPECT_FALSE(wheelRef) << "the item made for the message goes";
        EXPECT_EQ(GameObject::FindObjectsOfType<Root>().size(), roots) << "no Root is made";
        EXPECT_EQ(cell->GetJointBySide(c.side), nullptr);
    }
}

}  // namespace

namespace {

// Items on the ground whose collider sits on a child object with a proxy, as device templates do.
class LookAt : public BuildSceneFixture {
protected:
    // The controller's buttons are assigned by hand, without the composition. They start hidden,
    // so a visible one has been shown by the controller itself. The localization table is loaded
    // because captions such as "On" and "Off" are compared.
    void SetUp() override {
        BuildSceneFixture::SetUp();
        controller = GameObject::Create("BuildController")->AddComponent<BuildController>();
        controller->PointOfViewTransform = camera;
        for (Ref<GameObject>* button : {&controller->ToggleSwitcherButton, &controller->EnterVehicleButton,
                                        &controller->EngineSetupButton}) {
            GameObject* b = GameObject::Create("Button");
            b->SetActive(false);
            *button = b;
        }
        caption = GameObject::Create("Caption")->AddComponent<Text>();
        controller->ToggleSwitcherButtonText = caption;
        Localization::Clear();
        Localization::LoadCsv("MyLocalization");
    }
    template <class Device>
    Device* MakeProxied(Point cell, ItemType type) {
        GameObject* go = GameObject::Create("Item", groundRoot->transform());
        go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(cell));
        auto* item = go->AddComponent<MultiBlock>();
        item->ItemType = type;
        item->GUID = Guid::NewGuid();
        // The collider is on a child without a MultiBlock of its own, so the ray hits the part and
        // the controller has to go through the proxy to reach the item.
        GameObject* part = GameObject::Create("Part", go->transform());
        part->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        part->AddComponent<MultiBlockProxy>()->MultiBlock = item;
        MultiBlockRefEventArgs args;
        args.MultiBlock = item;
        // Puts the item in the registry under its new GUID. The device is added after that, so it
        // finds a named and registered item when it comes up.
        EventBus::DispatchEvent("RegisterMultiblock", args);
        return go->AddComponent<Device>();
    }
    // Aims at the middle of the cell's top face. For cell (0, 0, 0) the centre is (0.25, 0.25,
    // 0.25), so the aim point is (0.25, 0.5, 0.25).
    void LookAtCell(Point cell) { Aim(Root::LocalPositionFromPoint(cell) + Vector3(0, 0.25f, 0)); }
    bool Shown(const Ref<GameObject>& button) const { return button && button->activeSelf(); }

    Text* caption = nullptr;
};

TEST_F(LookAt, SwitchThroughAProxyShowsItsButtonAndToggles) {
    Switcher* s = MakeProxied<Switcher>({0, 0, 0}, ItemType::Switch);
    LookAtCell({0, 0, 0});
    controller->FixedUpdate();
    EXPECT_TRUE(Shown(controller->ToggleSwitcherButton));
    EXPECT_FALSE(Shown(controller->EnterVehicleButton));
    EXPECT_EQ(caption->text(), "<color=yellow>Off</color>") << "off: yellow";

    std::vector<bool> sent;
    Subscription sub = EventBus::AddListener("SwitchValueSet", [&](const EventArgs& e) {
        const auto* v = e.As<ValueSetEventArgs>();
        EXPECT_EQ(v->MultiblockGuid, s->GetComponent<MultiBlock>()->GUID.ToGuid());
        sent.push_back(v->IsOn);
    });
    // The click works on the block in view. The caption does not change with the click but in the
    // next FixedUpdate, which is why one runs before it is read again.
    controller->ToggleSwitchClicked();
    EXPECT_TRUE(s->IsOn());
    EXPECT_EQ(sent, std::vector<bool>{true});
    controller->FixedUpdate();
    EXPECT_EQ(caption->text(), "<color=green>On</color>");

    Aim({0, 0, 30});  // nothing in reach: every button goes
    controller->FixedUpdate();
    EXPECT_FALSE(Shown(controller->ToggleSwitcherButton));
}

// The missing-mod notice: only for a mod block whose mod is not installed, captioned with the block's
// name, or its description when it has one.
TEST_F(LookAt, MissingModNoticeOnlyForAModThatIsNotInstalled) {
    GameObject* notice = GameObject::Create("MissingModButton");
    Text* noticeText = GameObject::Create("Label", notice->transform())->AddComponent<Text>();
    notice->SetActive(false);
    controller->MissingModButton = notice;
    GameObject* modButton = GameObject::Create("ModButton");
    // Left active on purpose: the check in the loop then shows that the controller hides it for
    // blocks without a script.
    controller->ModButton = modButton;
    SimpleModBlock* mod = MakeProxied<SimpleModBlock>({0, 0, 0}, ItemType::SimpleModBlock);
    mod->UUID = "lamp-uuid";
    mod->ModName = "Lamp";
    mod->ModInfo = "";
    // A device that is no mod block, four cells away, so that looking at it does not hit the mod
    // block.
    Switcher* sw = MakeProxied<Switcher>({4, 0, 0}, ItemType::Switch);
    ASSERT_NE(sw, nullptr);

    struct Case {
        Point cell;
        bool installed;
        const char* info;
        bool shown;
        const char* caption;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0, 0}, false, "", true, "Lamp", "not installed: its name"},
        {{0, 0, 0}, false, "Lamps\n1.0 : ann\nLamp", true, "Lamps\n1.0 : ann\nLamp", "its description wins"},
        {{0, 0, 0}, true, "", false, "", "installed: no notice"},
        {{4, 0, 0}, false, "", false, "", "no mod block: no notice"},
    };
    // The hook is static, so the present one is kept and put back at the end.
    const auto known = BuildDeviceHooks::IsModKnown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const bool installed = c.installed;
        BuildDeviceHooks::IsModKnown = [installed](std::string_view uuid) { return installed && uuid == "lamp-uuid"; };
        // The one mod block serves all rows; its description is replaced each time. An empty one
        // makes the notice fall back to the mod's name.
        mod->ModInfo = c.info;
        // Emptied before each look, so a caption left by the row before cannot pass for a new one.
        // Rows without a notice expect it to stay empty.
        noticeText->SetText("");
        LookAtCell(c.cell);
        controller->FixedUpdate();
        EXPECT_EQ(notice->activeSelf(), c.shown);
        EXPECT_EQ(noticeText->text(), c.caption);
        EXPECT_FALSE(modButton->activeSelf()) << "no script holder, no mod button";
    }
    BuildDeviceHooks::IsModKnown = known;
}

// A scripted mod block's own button: shown while its script enables it, with its text and icon (the
// default icon when it names none); its presses reach that block; no missing-mod notice.
TEST_F(LookAt, ScriptedModBlockShowsItsOwnButtonAndGetsItsPresses) {
    // The notice starts out visible here, so finding it hidden later means that the controller
    // took it away.
    GameObject* notice = GameObject::Create("MissingModButton");
    controller->MissingModButton = notice;
    GameObject* modButton = GameObject::Create("ModButton");
    Text* label = GameObject::Create("Label", modButton->transform())->AddComponent<Text>();
    Image* icon = GameObject::Create("Icon", modButton->transform())->AddComponent<Image>();
    modButton->SetActive(false);
    controller->ModButton = modButton;
    const auto picture = std::make_shared<Texture2D>(2, 2);
    controller->ModButtonDefaultIcon = Sprite::Create(picture, Rect(0, 0, 2, 2));
    // Both sprites share a texture but are separate objects, and the check compares pointers, so
    // the default cannot be mistaken for the block's own icon.
    const auto ownIcon = Sprite::Create(picture, Rect(0, 0, 1, 1));
    SimpleModBlock* mod = MakeProxied<SimpleModBlock>({0, 0, 0}, ItemType::SimpleModBlock);
    mod->UUID = "not-installed";

    BuildDeviceHooks::ModButtonState state;
    std::vector<BuildDeviceHooks::ModButtonAction> presses;
    const auto savedLook = BuildDeviceHooks::ModButton;
    const auto savedPress = BuildDeviceHooks::PressModButton;
    // Answers for this one block and returns nullopt for others, which means a block without a
    // script. `state` is captured by reference, so each row changes the answer without a new hook.
    BuildDeviceHooks::ModButton = [&](Component& c) -> std::optional<BuildDeviceHooks::ModButtonState> {
        if (&c != mod) return std::nullopt;
        return state;
    };
    BuildDeviceHooks::PressModButton = [&](Component& c, BuildDeviceHooks::ModButtonAction a) {
        if (&c == mod) presses.push_back(a);
    };
    struct Case {
        bool enabled;
        const char* text;
        bool ownIcon;
        const char* why;
    };
    const Case cases[] = {
        {false, "Go", false, "disabled: hidden"},
        {true, "Go", false, "enabled, no icon named: the default icon"},
        {true, "Stop", true, "its own icon"},
    };
    LookAtCell({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A null icon means that the script names none, in which case the controller uses its
        // default.
        state = {c.enabled, c.text, c.ownIcon ? ownIcon : nullptr};
        controller->FixedUpdate();
        EXPECT_EQ(modButton->activeSelf(), c.enabled);
        EXPECT_FALSE(notice->activeSelf()) << "a block with a script is never missing";
        // A hidden button's text and icon do not matter, so they are not checked.
        if (!c.enabled) continue;
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(icon->sprite(), c.ownIcon ? ownIcon : controller->ModButtonDefaultIcon);
    }
    controller->ModButtonDown();
    controller->ModButtonUp();
    controller->ModButtonClicked();
    using A = BuildDeviceHooks::ModButtonAction;
    EXPECT_EQ(presses, std::vector<A>({A::Down, A::Up, A::Click}));
    // Nothing stands in cell 6, so the step clears the mod block in view. The press after it must
    // go nowhere instead of reaching the block seen last.
    LookAtCell({6, 0, 0});
    controller->FixedUpdate();
    controller->ModButtonClicked();
    EXPECT_FALSE(modButton->activeSelf()) << "looking away hides it";
    EXPECT_EQ(presses.size(), 3u) << "a press with no mod block in view goes nowhere";
    // Both hooks refer to local variables of this test, so they have to be replaced before it
    // returns.
    BuildDeviceHooks::ModButton = savedLook;
    BuildDeviceHooks::PressModButton = savedPress;
}

TEST_F(LookAt, SeatsOfferEnteringOnlyWhenFree) {
    PassengerSeat* seat = MakeProxied<PassengerSeat>({2, 0, 0}, ItemType::PassengerSeat);
    LookAtCell({2, 0, 0});
    controller->FixedUpdate();
    EXPECT_TRUE(Shown(controller->EnterVehicleButton));
    // Changed while the eye stays on the seat: the offer is worked out anew in each step and not
    // just when the target changes.
    seat->IsBusy = true;
    controller->FixedUpdate();
    EXPECT_FALSE(Shown(controller->EnterVehicleButton)) << "a busy seat is no offer";

    seat->IsBusy = false;
    int entered = 0;
    Subscription sub = EventBus::AddListener("EnterSeat", [&](const EventArgs&) { ++entered; });
    controller->EnterVehicleClicked();
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(seat->IsBusy);
    // No step runs between the two clicks, so the button has not been hidden yet. The click itself
    // has to check that the seat is free.
    controller->EnterVehicleClicked();
    EXPECT_EQ(entered, 1) << "a busy seat cannot be entered";
}

TEST_F(LookAt, SeatingAnUnknownGuidOnlyLogs) {
    std::vector<std::string> logs;
    CallbackToken token = Application::AddLogCallback([&](const std::string& m, const std::string&, LogType) {
        logs.push_back(m);
    });
    int entered = 0;
    Subscription sub = EventBus::AddListener("EnterSeat", [&](const EventArgs&) { ++entered; });
    // The GUID is new and belongs to no seat, as when a message names one that is already gone.
    // The call must log and return without sending "EnterSeat".
    BuildController::PutLocalPlayerToSeat(Guid::NewGuid().ToString());
    EXPECT_EQ(entered, 0);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "PutLocalPlayerToSeat: seat not found"), logs.end());
}

}  // namespace

namespace {

using Composition = BuildSceneFixture;

TEST_F(Composition, StartRegistersTheGroundRootAndHandsOverTheSlots) {
    // With LoadLevel off the start takes the path without a saved level, and the ground Root is
    // handed over through the SaveManager singleton.
    SaveManager::Instance().LoadLevel = false;
    SaveManager::Instance().GroundRoot = groundRoot;
    std::vector<Root*> registered;
    Subscription sub = EventBus::AddListener("RegisterRoot", [&](const EventArgs& e) {
        registered.push_back(e.As<RootEventArgs>()->Root);
    });
    MakeComposition();
    // The Root is not yet registered in the first frame. The second frame below does it, exactly
    // once.
    Frames(1);
    EXPECT_TRUE(registered.empty()) << "one frame after the start";
    Frames(1);
    EXPECT_EQ(registered, std::vector<Root*>{groundRoot});
    ASSERT_TRUE(SaveManager::Instance().QuickAccessSlots);
    // Item kind 40 goes to slot 0 here but turns up at index 5 of the 15 saved values, so the two
    // numberings differ. Changing it after the hand-over shows that the save calls back for the
    // slots and holds no early copy.
    injector->QuickAccess->SetSlot(40, 0);
    const std::vector<int32_t> slots = SaveManager::Instance().QuickAccessSlots();
    ASSERT_EQ(slots.size(), 15u);
    EXPECT_EQ(slots[5], 40) << "the save reads the live slots";
    // The singleton outlives the scene, so the pointer to this scene's Root is removed.
    SaveManager::Instance().GroundRoot = nullptr;
}

TEST_F(Composition, ANewLocalPlayerGetsItsOwnToolsAimedFromItsCamera) {
    MakeComposition();
    // The composition listens for new players only once it has started, so the event below would
    // be lost without this frame.
    Frames(1);
    BuildController* first = controller;
    GameObject* newCamera = GameObject::Create("NewCamera");
    BuildController* second = GameObject::Create("NewController")->AddComponent<BuildController>();
    BuildControllerEventArgs args;
    args.CameraTransform = newCamera->transform();
    args.BuildController = second;
    EventBus::DispatchEvent("OnLocalPlayerCreated", args);

    // The concrete type is needed to look at the preview's view transform, which must be the new
    // camera. A tool shared with the first controller would go on aiming from the old one.
    auto* tool = dynamic_cast<BlockPlacementTool*>(second->GetTool(ItemType::Wheel));
    ASSERT_NE(tool, nullptr);
    EXPECT_NE(static_cast<IBuildTool*>(tool), first->GetTool(ItemType::Wheel)) << "made anew";
    EXPECT_EQ(tool->PreviewControl->ViewTransform.get(), newCamera->transform());
    EXPECT_EQ(second->PointOfViewTransform.get(), newCamera->transform());
    EXPECT_NE(second->GetTool(ItemType::Nothing), nullptr);
}

TEST_F(Composition, TheConnectToolHoldsTheRulesAndShowsItsHandOnlyWhileTaken) {
    MakeComposition();
    Frames(1);  // started: listens for a new local player
    GameObject* newCamera = GameObject::Create("NewCamera");
    GameObject* hand = GameObject::Create("ConnectionToolHand");
    hand->SetActive(false);
    BuildController* second = GameObject::Create("NewController")->AddComponent<BuildController>();
    BuildControllerEventArgs args;
    args.CameraTransform = newCamera->transform();
    args.BuildController = second;
    // The hand model comes with the event, hidden. From here on the connect tool decides when it
    // shows.
    args.ConnectTool = hand;
    EventBus::DispatchEvent("OnLocalPlayerCreated", args);

    auto* tool = dynamic_cast<ConnectionHandTool*>(second->GetTool(ItemType::ConnectionTool));
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->Connector, nullptr);
    EXPECT_EQ(tool->Connector->Rules, injector->ConnectionRules.get()) << "the rules made by this setup";
    EXPECT_EQ(ConnectionRules::Instance(), injector->ConnectionRules.get());
    // The tool, the singleton and the controller all refer to the same rules object, so a change
    // to the rules is seen wherever connections are checked.
    EXPECT_EQ(second->ItemsConnector, injector->ConnectionRules);
    EXPECT_EQ(tool->Connector->ViewTransform.get(), newCamera->transform());
    EXPECT_EQ(tool->ToolModel.get(), hand);

    // A static flag that an earlier test may have left set; cleared so that turning it on can be
    // credited to this tool.
    Connection::Active = false;
    // Entering only prepares the tool. The hand appears in FixedTick and not in Tick, while Exit
    // hides it at once, without waiting for a step.
    tool->Enter("");
    EXPECT_FALSE(hand->activeSelf()) << "shown in the next physics step";
    tool->Tick();
    EXPECT_FALSE(hand->activeSelf()) << "a frame does not show it";
    tool->FixedTick();
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(Connection::Active) << "lines follow their ends while the tool is in hand";
    tool->Exit();
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(Connection::Active);
}

}  // namespace

namespace {

// Runs the tool set-up twice over the same controls, as happens when the local player is replaced,
// and makes sure that one click still counts once.
TEST_F(Composition, ControlsClickTheControllerOnceAfterEverySetup) {
    GameObject* holder = GameObject::Create("Holder");
    // The holder stays inactive while the injector's fields are filled. Activating it runs the
    // set-up, which would otherwise find the controls missing.
    holder->SetActive(false);
    controller = GameObject::Create("BuildController")->AddComponent<BuildController>();
    controller->PointOfViewTransform = camera;
    injector = holder->AddComponent<DependencyInjector>();
    injector->BuildController = controller;
    injector->Camera = camera;
    GameObject* toggle = GameObject::Create("Toggle");
    Button* button = toggle->AddComponent<Button>();
    injector->ToggleSwitcherButton = toggle;
    GameObject* push = GameObject::Create("Push");
    Button* pushButton = push->AddComponent<Button>();
    injector->PushButtonButton = push;
    holder->SetActive(true);
    EXPECT_EQ(controller->ToggleSwitcherButton.get(), toggle);
    EXPECT_EQ(controller->PushButtonButton.get(), push);

    // A switch under the eye.
    GameObject* go = GameObject::Create("Switch", groundRoot->transform());
    go->transform()->SetLocalPosition(Root::LocalPositionFromPoint({0, 0, 0}));
    go->AddComponent<MultiBlock>()->ItemType = ItemType::Switch;
    go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    Switcher* s = go->AddComponent<Switcher>();
    Aim({0.25f, 0.5f, 0.25f});

    int sent = 0;
    Subscription sub = EventBus::AddListener("SwitchValueSet", [&](const EventArgs&) { ++sent; });
    injector->SetupTools();  // again, as for a new local player with the same controls
    ASSERT_EQ(controller, injector->BuildController.get());
    button->onClick.Invoke();
    // With a second listener one click would toggle twice: two events, and a switch that ends up
    // off again.
    EXPECT_EQ(sent, 1) << "one listener per control, not one per setup";
    EXPECT_TRUE(s->IsOn());
    // This control is worked by holding, through pointer down and up, so a click listener on it
    // would press it a second time.
    pushButton->onClick.Invoke();
    EXPECT_EQ(sent, 1) << "the push-button control has no click listener";
}

}  // namespace

namespace {

TEST_F(LookAt, TutorialHearsRaysAndLooksEveryStep) {
    std::vector<std::string> events;
    std::vector<Subscription> subs;
    // `name` is copied into each lambda; a reference would dangle once the loop moves on. The
    // subscriptions are kept in a vector so that all four last until the end of the test.
    for (const char* name : {"RaycastHit", "RaycastNoHit", "LookingAtEngine", "LookingAtDriverSeat"})
        subs.push_back(EventBus::AddListener(name, [&events, name](const EventArgs&) { events.push_back(name); }));
    Aim({0.3f, 0, 0.3f});
    controller->FixedUpdate();
    EXPECT_TRUE(events.empty()) << "silent without a tutorial";

    GameObject::Create("Tutorial")->AddComponent<TutorialManager>()->IsTutorial = true;
    controller->FixedUpdate();
    Aim({0, 0, 30});
    controller->FixedUpdate();
    // Each step reports the ray first and then both looks, also when nothing is hit, so the
    // tutorial hears from the controller in every step.
    EXPECT_EQ(events, (std::vector<std::string>{"RaycastHit", "LookingAtEngine", "LookingAtDriverSeat", "RaycastNoHit",
                                                "LookingAtEngine", "LookingAtDriverSeat"}));
}

TEST_F(LookAt, StartAnnouncesTheSelectedKindAfterAFifthOfASecond) {
    std::vector<ItemType> changed;
    Subscription sub = EventBus::AddListener("LocalPlayerToolChanged", [&](const EventArgs& e) {
        changed.push_back(e.As<ItemTypeArgs>()->ItemType);
    });
    // The wait has not run out after 9 frames and has after 12, so the announcement falls in
    // between. The margin keeps the test from depending on the exact frame.
    Frames(9);
    EXPECT_TRUE(changed.empty());
    Frames(3);
    EXPECT_EQ(changed, std::vector<ItemType>{ItemType::WoodBlock});
    Frames(20);
    EXPECT_EQ(changed.size(), 1u) << "once";
}

}  // namespace

namespace {

TEST_F(LookAt, HoldingThePushControlHoldsTheButton) {
    ::PushButton* device = MakeProxied<::PushButton>({4, 0, 0}, ItemType::PushButton);
    GameObject* control = GameObject::Create("PushControl");
    Button* button = control->AddComponent<Button>();
    controller->PushButtonButton = control;
    std::vector<bool> sent;
    Subscription sub = EventBus::AddListener("ButtonValueSet", [&](const EventArgs& e) {
        sent.push_back(e.As<ValueSetEventArgs>()->IsOn);
    });
    LookAtCell({4, 0, 0});
    // The pointer events only mark the control as held or released. The controller reads that in
    // Update and passes it to the device, so an Update follows each of them.
    UiEvents::PointerDown(button);
    controller->Update();
    EXPECT_TRUE(device->IsOn());
    Aim({0, 0, 30});  // looking away while holding: the release still reaches the held button
    controller->Update();
    UiEvents::PointerUp(button);
    controller->Update();
    EXPECT_FALSE(device->IsOn());
    // One event for the press and one for the release; the Update in which the control was merely
    // held adds none.
    EXPECT_EQ(sent, (std::vector<bool>{true, false}));
}

}  // namespace

namespace {

// Places items by real taps on a block with a bearing on top: a suspension that is turned away, a
// wheel that is joined, and an engine that finds the face taken.
TEST_F(BearingAttachment, TapsOnABearingFaceMakeOneJoinedRoot) {
    RegisterBoxTemplate(ItemType::Suspension);
    MakeComposition();
    std::vector<std::string> analytics;
    // The sink is static and writes to a local vector, so it has to be removed at the end of the
    // test.
    AnalyticsService::SetSink([&](std::string_view name, const AnalyticsService::Params&) {
        analytics.emplace_back(name);
    });
    int onBearing = 0;
    Subscription s = EventBus::AddListener("MultiblockCreatedOnBearing", [&](const EventArgs&) { ++onBearing; });

    // The carrying item with a bearing on its top face.
    GameObject* baseObject = Instantiate(ItemRegistrationTable::TemplatePath(ItemType::Engine), groundRoot->transform());
    baseObject->transform()->SetLocalPosition(Root::LocalPositionFromPoint({0, 0, 0}));
    MultiBlock* base = baseObject->GetComponent<MultiBlock>();
    base->SetRoot(groundRoot);
    ASSERT_TRUE(groundRoot->Put(*base, false));
    Block* cell = base->Blocks[0].get();
    GameObject* bearing = GameObject::Create("Bearing", cell->transform());
    bearing->transform()->SetLocalPosition({0, 0.25f, 0});
    cell->SetBearing(bearing);

    // One complete tap: take the tool, wait out the 0.1 s pause, aim at the top of cell (0, 0, 0),
    // give the ghost a frame to follow, then place.
    auto tapOnTop = [&](ItemType type) {
        controller->Change(type, false);
        Frames(6);
        Aim({0.25f, 0.5f, 0.25f});
        Frames(1);
        controller->Place();
        Frames(1);
    };
    tapOnTop(ItemType::Suspension);
    EXPECT_EQ(onBearing, 0) << "a suspension never goes on a bearing";
    EXPECT_EQ(cell->GetJointBySide(BlockSide::Up), nullptr);

    // Drops what the suspension tap may have reported, so that the list holds the wheel's entries
    // only.
    analytics.clear();
    tapOnTop(ItemType::Wheel);
    EXPECT_EQ(onBearing, 1);
    ConfigurableJoint* joint = cell->GetJointBySide(BlockSide::Up);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->angularYMotion(), ConfigurableJointMotion::Free) << "an up face turns about y";
    Root* hanging = joint->GetComponent<Root>();
    ASSERT_NE(hanging, nullptr);
    // The joint sits on the hanging Root, so the Root is reached through it. The item on the
    // bearing is recorded there, which the later steps use to find the wheel.
    ASSERT_NE(hanging->MultiblockAttachedToBearing.get(), nullptr);
    EXPECT_EQ(hanging->GetMatrix().size(), 1u);
    EXPECT_EQ(analytics, (std::vector<std::string>{"place mb on bearing", "place mb"}));

    // Aimed at the same face once more (the wheel's collider set aside so the ray reaches it): the
    // face is taken, the new item goes at once.
    hanging->MultiblockAttachedToBearing->GetComponent<BoxCollider>()->SetEnabled(false);
    // Counted after the wheel exists. Items and Roots are counted apart because a failed attempt
    // could leave either behind.
    const size_t roots = GameObject::FindObjectsOfType<Root>().size();
    const size_t items = GameObject::FindObjectsOfType<MultiBlock>().size();
    tapOnTop(ItemType::Engine);
    EXPECT_EQ(GameObject::FindObjectsOfType<MultiBlock>().size(), items);
    EXPECT_EQ(hanging->GetMatrix().size(), 1u);
    EXPECT_EQ(onBearing, 1);
    EXPECT_EQ(cell->GetJointBySide(BlockSide::Up), joint) << "the first stays untouched";
    EXPECT_EQ(GameObject::FindObjectsOfType<Root>().size(), roots);
    AnalyticsService::SetSink(nullptr);
}

}  // namespace

namespace {

// A decoration is tied to its item in three ways: as a child in the scene, by its entry in the
// item's list and by its reference back. It also gets a GUID of its own.
TEST_F(Composition, DecorationsJoinTheirItem) {
    MakeComposition();
    Resources::Register("Prefabs/Items/Decorations/CubeTilePrefab", [] {
        GameObject* go = GameObject::Create("CubeTile");
        go->AddComponent<Decoration>()->ItemType = ItemType::CubeTile;
        return go;
    });
    MultiBlock* item = GameObject::Create("Item")->AddComponent<MultiBlock>();
    GameObject* tile = injector->InstantiateDecoration(ItemType::CubeTile, *item);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->transform()->parent(), item->transform());
    ASSERT_EQ(item->Decorations.size(), 1u);
    EXPECT_EQ(item->Decorations[0]->MultiBlock.get(), item);
    EXPECT_FALSE(item->Decorations[0]->GUID.IsEmpty()) << "all three links";
    // Two decorations of the same kind on the same item must still have different names, or they
    // could not be told apart later.
    const std::string first = item->Decorations[0]->GUID.ToString();
    GameObject* second = injector->InstantiateDecoration(ItemType::CubeTile, *item);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetComponent<Decoration>()->GUID.ToString(), first);
    // Takes the decoration off its item's list while both still exist. It is called before the
    // object is destroyed, and the list is back to one entry afterwards.
    second->GetComponent<Decoration>()->BeforeDestroy();
    DestroyImmediate(second);
    ASSERT_EQ(item->Decorations.size(), 1u);

    std::vector<std::string> errors;
    CallbackToken token = Application::AddLogCallback([&](const std::string& m, const std::string&, LogType type) {
        if (type == LogType::Error) errors.push_back(m);
    });
    // No template was registered for this kind in the test. The call logs one error, returns null
    // and leaves the item's list as it was.
    EXPECT_EQ(injector->InstantiateDecoration(ItemType::RectTile, *item), nullptr);
    EXPECT_EQ(errors, std::vector<std::string>{"decoration not found"});
    EXPECT_EQ(item->Decorations.size(), 1u);
}

}  // namespace

namespace {

TEST_F(Composition, ModEntriesOnlyWhereModsAreAllowed) {
    // Adds the same entry twice, so a list with mods is longer by exactly 2. The provider is
    // static and is removed at the end.
    DependencyInjector::SetModEntriesProvider([](InventoryItemList& list) {
        ItemInfo mod;
        mod.ItemType = ItemType::SimpleModBlock;
        mod.IsMod = true;
        mod.ItemData = "lamp-uuid";
        list.Add(mod);
        list.Add(mod);
    });
    struct Case {
        bool tutorial;
        bool online;
        bool allowMods;
        size_t mods;
        const char* why;
    };
    const Case cases[] = {
        {false, false, false, 2, "offline, no tutorial"},
        {true, false, false, 0, "in the tutorial"},
        {false, true, false, 0, "a session that does not allow mods"},
        {false, true, true, 2, "a session that allows them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The flag and the session are set before composing, because the inventory is filled
        // during composition and would not notice them later.
        TutorialManager::ActivateTutorial = c.tutorial;
        OnlinePlayManager* session = nullptr;
        if (c.online) {
            session = GameObject::Create("Session")->AddComponent<OnlinePlayManager>();
            session->AllowMods = c.allowMods;
        }
        MakeComposition();
        // The list holds 90 entries without mods, so it has 92 where mods are allowed and 90 where
        // they are not.
        EXPECT_EQ(injector->Inventory->size(), 90u + c.mods);
        EXPECT_EQ(BuildDeviceHooks::IsModKnown("lamp-uuid"), c.mods > 0) << "installed mods are known";
        EXPECT_FALSE(BuildDeviceHooks::IsModKnown("other-uuid"));
        // Mod entries are inserted, not appended: the cannon is at index 65 without them and at 65
        // + 2 = 67 with them. Code that needs a kind's place should therefore look it up with
        // IndexOf.
        EXPECT_EQ(injector->Inventory->IndexOf(ItemType::Cannon), static_cast<int>(65 + c.mods))
            << "late entries follow the mod entries";
        // Both are destroyed at once, so the next row starts offline and with a composition of its
        // own.
        if (session) DestroyImmediate(session->gameObject());
        DestroyImmediate(injector->gameObject());
    }
    // The flag is static; left on by a changed table, it would put later tests into the tutorial.
    TutorialManager::ActivateTutorial = false;
    DependencyInjector::SetModEntriesProvider(nullptr);
}

}  // namespace
