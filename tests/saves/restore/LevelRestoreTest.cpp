/*
 * Takes whole levels and blueprints through LevelRestorer and compares the rebuilt scene with what
 * was saved. The free helpers build Roots, hinges and bearings and look them up again by GUID or
 * cell; the LevelRestore fixture supplies the temp folder, the SaveManager settings and the event
 * log. SaveToSlot() and Restore() start coroutines and then step the engine until a callback or
 * event reports the end. Where a test saves first, the scene is thrown away before the restore, so
 * expectations are copied out as values. One separate test covers the quick access list alone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <unistd.h>

#include "RestoreScene.h"
#include "blocks/connections/ConnectionRules.h"
#include "blocks/logic/Logic.h"
#include "blocks/switches/Switcher.h"
#include "core/Block.h"
#include "core/Decoration.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "core/connections/Connection.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "core/events/RigidbodyEventArgs.h"
#include "core/events/StringEventArgs.h"
#include "core/paint/Paintable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "saves/AssignGroundRoot.h"
#include "saves/SaveManager.h"
#include "saves/restore/DeviceStateRestorer.h"
#include "saves/restore/JointRestorer.h"
#include "saves/restore/LevelRestorer.h"

using namespace restore_test;

namespace {

// One frame of 20 ms, so 50 frames make a second; the frame count expected of a restore relies on
// this.
constexpr float kDt = 0.02f;
const Color kRed{0.8f, 0.1f, 0.1f, 1};
const Color kBlue{0.1f, 0.2f, 0.9f, 1};
const Color kGreen{0.2f, 0.7f, 0.3f, 1};
const Color kYellow{0.9f, 0.8f, 0.1f, 1};

// Adds nothing to Behaviour; it gives a test a component on which to start coroutines.
class Host final : public Behaviour {};

std::string MakeTempDir() {
    static std::atomic<int> counter{0};
    // Process id, counter and random number together keep folders apart between processes, between
    // tests of one process and from leftovers of a reused process id.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("brickmor-restore-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                      std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

Root* MakeGround() {
    GameObject* ground = GameObject::Create("Ground");
    ground->SetTag("Terrain");
    // Terrain children come first, as in the built worlds: the restore must still wake its own container.
    GameObject* box = GameObject::Create("GroundBox", ground->transform());
    // The box is 1 high and centred at -0.5, which puts its top face at y = 0.
    box->transform()->SetLocalPosition({0, -0.5f, 0});
    box->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    auto* root = ground->AddComponent<Root>();
    ground->AddComponent<AssignGroundRoot>();
    return root;
}

Root* MakeDynamicRoot(const char* name, const Vector3& position) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    object->AddComponent<Rigidbody>();
    return object->AddComponent<Root>();
}

// A hinge about Y at the Root's bottom face centre, to the world (no body) or to `to`.
ConfigurableJoint* Hinge(Root& root, Rigidbody* to) {
    auto* joint = root.gameObject()->AddComponent<ConfigurableJoint>();
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedBody(to);
    joint->SetAnchor({0.25f, 0, 0.25f});
    // The joint's X axis is turned onto the Root's Y, so the free angular X motion further down is
    // the spin about the vertical.
    joint->SetAxis({0, 1, 0});
    joint->SetSecondaryAxis({1, 0, 0});
    const Vector3 world = root.transform()->TransformPoint(joint->anchor());
    // The connected anchor is the same point seen from the other side. For B at (0, 1.5, 0) the
    // anchor is at (0.25, 1.5, 0.25) in the world and at (0.25, 1, 0.25) in the frame of A, which
    // stands at (0, 0.5, 0). Without a body the world point itself is used.
    joint->SetConnectedAnchor(to ? to->transform()->InverseTransformPoint(world) : world);
    joint->SetXMotion(ConfigurableJointMotion::Locked);
    joint->SetYMotion(ConfigurableJointMotion::Locked);
    joint->SetZMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularXMotion(ConfigurableJointMotion::Free);
    joint->SetAngularYMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularZMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularXDrive({10, 2, 50});
    if (to) {
        // The Root's recorded pose has to agree with the joint: relative to the partner if there
        // is one, else in the world. B hinged to A gets (0, 1, 0).
        root.RelativePosition = to->transform()->InverseTransformPoint(root.transform()->position());
        root.RelativeRotation = Quaternion::Inverse(to->transform()->rotation()) * root.transform()->rotation();
    } else {
        root.RelativePosition = root.transform()->position();
        root.RelativeRotation = root.transform()->rotation();
    }
    return joint;
}

// The block must get both the bearing and the joint for its Up side, as the restored block is
// asked for each of them. The joint may belong to a Root other than the block's: jointA sits on A
// while its bearing is mounted on the ground.
GameObject* MountBearing(MultiBlock& item, ConfigurableJoint* joint, const Color& color) {
    Block* block = item.Blocks[0].get();
    GameObject* bearing = MakeBearing(block->transform());
    bearing->transform()->SetLocalPosition({0, 0.25f, 0});
    block->SetBearing(bearing);
    block->SetJointBySide(BlockSide::Up, joint);
    bearing->GetComponentInChildren<Paintable>(true)->Paint(color);
    return bearing;
}

// Uses the restorer's own PaintRenderer() on the first renderer only, so the item must have at
// least one.
void Paint(MultiBlock& item, const Color& color) {
    DeviceStateRestorer::PaintRenderer(*item.PaintableRenderers[0].get(), color, true);
}

// Returns null if no Root carries the GUID. A Root that is found may still be inactive during a
// restore, so code that runs before the end must test for that, as the physics hook does.
Root* FindRoot(const std::string& guid) {
    for (Root* root : GameObject::FindObjectsOfType<Root>(true))
        if (root->GUID.ToString() == guid) return root;
    return nullptr;
}

MultiBlock* ItemAt(Root& root, Point cell) {
    Block* block = root.GetMatrix().Get(cell);
    return block ? block->MultiBlock.get() : nullptr;
}

// Cell -> item GUID text, the identity a restore must bring back.
std::map<Point, std::string> Grid(const Root& root) {
    std::map<Point, std::string> out;
    root.GetMatrix().ForEach([&](const Point& p, Block* b) {
        const MultiBlock* item = b ? b->MultiBlock.get() : nullptr;
        // A cell without an item is kept with an empty text, so comparing two maps checks which
        // cells are present as well as who fills them.
        out[p] = item ? item->GUID.ToString() : "";
    });
    return out;
}

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Exact equality, unlike ExpectNear(): colours must not drift on their way through the file.
void ExpectColor(const Color& got, const Color& want, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(got.ExactlyEquals(want)) << got.r << " " << got.g << " " << got.b << " " << got.a;
}

// Much of what a test touches is process-wide: the engine, the save manager, the rules instance,
// the data path and the time scale. SetUp() therefore starts from known settings, and TearDown()
// clears the callbacks and pointers that lead into the fixture.
class LevelRestore : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        dir_ = MakeTempDir();
        Application::SetPersistentDataPath(dir_);
        rules_ = std::make_unique<ConnectionRules>();
        ConnectionRules::SetInstance(rules_.get());
        SaveManager& saves = SaveManager::Instance();
        saves.SaveName = "roundtrip";
        saves.CurrentMapName = "BigWorld";
        saves.CurrentCustomMapId.clear();
        saves.CurrentCustomMapName.clear();
        saves.AfterSaveAction = nullptr;
        saves.ShowProgress = nullptr;
        saves.CloseProgress = nullptr;
        saves.SeatController = nullptr;
        saves.QuickAccessSlots = nullptr;
    }
    void TearDown() override {
        SaveManager& saves = SaveManager::Instance();
        // Must come before the folder is deleted: a write still under way would lose its target.
        saves.WaitForWrites();
        saves.QuickAccessSlots = nullptr;
        saves.AfterSaveAction = nullptr;
        // The callbacks hold the fixture's this pointer, so they are dropped while it still
        // exists.
        subs_.clear();
        // The instance points at rules_, which dies with the fixture.
        ConnectionRules::SetInstance(nullptr);
        Engine::Reset();
        Time::SetTimeScale(1.0f);
        std::filesystem::remove_all(dir_);
        Debug::SetStderrEnabled(true);
    }

    // Runs the level save and returns the file's record.
    LevelSave SaveToSlot() {
        SaveManager& saves = SaveManager::Instance();
        bool finished = false, ok = false;
        saves.AfterSaveAction = [&](bool saved) {
            finished = true;
            ok = saved;
        };
        EventBus::Instance()->StartCoroutine(saves.SaveLevel());
        // Gives up after 3000 frames so that a stuck save fails instead of hanging. The sleep
        // passes real time to file writes that the stepped frames do not drive; without it the
        // loop could run out before they finish.
        for (int i = 0; i < 3000 && !finished; ++i) {
            Engine::Step(kDt);
            if (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(finished && ok);
        auto read = SaveManager::ReadLevelSave(*SaveManager::GetSavePath("roundtrip", 5));
        EXPECT_TRUE(read) << read.error;
        // A failed read is already reported above; the empty record then lets the caller's ASSERT
        // on GroundRoot stop the test.
        return read ? *read.value : LevelSave{};
    }

    // Starts the restore and steps until "SaveLoaded"; returns the frames it took.
    int Restore(LevelRestorer& restorer, LevelSave save, Root* ground) {
        // The four listeners are in place before the routine is started, because StartCoroutine()
        // already runs it up to its first wait. events_ holds only the two names whose order
        // matters; messages and woken Roots go into lists of their own.
        subs_.push_back(EventBus::AddListener("OnRegenerateMeshesRequest", [this](const EventArgs&) { events_.push_back("regen"); }));
        subs_.push_back(EventBus::AddListener("SaveLoaded", [this](const EventArgs&) {
            events_.push_back("loaded");
            if (onLoaded_) onLoaded_();
        }));
        subs_.push_back(EventBus::AddListener("NewErrorMessage", [this](const EventArgs& e) {
            if (auto* s = e.As<StringEventArgs>()) errors_.push_back(s->Text);
        }));
        subs_.push_back(EventBus::AddListener("OnNewRootCreated", [this](const EventArgs& e) {
            if (auto* a = e.As<NewRootCreatedEventArgs>()) woken_.push_back({a->RootObject->GetComponent<Root>()->GUID.ToString(), a->GroupId});
        }));
        Host* host = GameObject::Create("DependencyInjector")->AddComponent<Host>();
        host->StartCoroutine(restorer.LoadLevelRoutine(std::move(save), ground));
        int frames = 0;
        // Stops at "loaded" or after 1000 frames. A restore that never ends is then caught by the
        // caller's check of events_.
        while (frames < 1000 && std::find(events_.begin(), events_.end(), "loaded") == events_.end()) {
            Engine::Step(kDt);
            ++frames;
        }
        for (int i = 0; i < 3; ++i) Engine::Step(kDt);  // nothing more arrives afterwards
        return frames;
    }

    std::string dir_;
    std::unique_ptr<ConnectionRules> rules_;
    std::vector<Subscription> subs_;
    std::vector<std::string> events_;
    std::vector<std::string> errors_;
    std::vector<std::pair<std::string, int32_t>> woken_;
    // Runs inside the SaveLoaded callback, the moment at which poses can be read before further
    // physics steps move the bodies.
    std::function<void()> onLoaded_;
};

TEST_F(LevelRestore, MachineComesBackFromItsSlotAsSaved) {
    // ---- the machine: ground with items, two hinged dynamic Roots, a switch wired to a gate ----------
    Root* ground = MakeGround();
    PlaceItem(*ground, ItemType::WoodBlock, {0, 0, 0});
    Paint(*PlaceItem(*ground, ItemType::Cube, {1, 0, 0}), kRed);
    MultiBlock* sw = PlaceItem(*ground, ItemType::Switch, {2, 0, 0});
    Paint(*sw, kBlue);
    MultiBlock* gate = PlaceItem(*ground, ItemType::LogicAnd, {3, 0, 0});
    ASSERT_TRUE(rules_->CanConnect(*sw->Connection, *gate->Connection));
    rules_->Connect(*sw->Connection, *gate->Connection);
    sw->GetComponent<Switcher>()->SetIndex(2);
    sw->GetComponent<Switcher>()->SetIsOn(true);
    gate->GetComponent<Logic>()->SetIsOn(true);

    Root* a = MakeDynamicRoot("A", {0, 0.5f, 0});
    PlaceItem(*a, ItemType::WoodBlock, {0, 0, 0});
    MultiBlock* aTop = PlaceItem(*a, ItemType::Cube, {0, 1, 0});
    Paint(*aTop, kGreen);
    ConfigurableJoint* jointA = Hinge(*a, nullptr);
    Root* b = MakeDynamicRoot("B", {0, 1.5f, 0});
    PlaceItem(*b, ItemType::WoodBlock, {0, 0, 0});
    // B hangs on A and A on the world. The restore therefore has to settle A first, which the
    // physics hook below watches.
    ConfigurableJoint* jointB = Hinge(*b, a->Rigidbody.get());
    MountBearing(*ItemAt(*ground, {0, 0, 0}), jointA, kYellow);
    // The bearing for B's joint sits on A's upper cube at (0, 1, 0), the cell where the restored
    // joint is looked up.
    MountBearing(*aTop, jointB, kGreen);

    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPositionAndRotation({3, 1, -4}, Quaternion::Euler(0, 30, 0));
    SaveManager& saves = SaveManager::Instance();
    saves.PlayerTransform = player->transform();
    saves.QuickAccessSlots = [] { return std::vector<int32_t>{5, -1, 7}; };
    Engine::Step(kDt);

    // Copied as values because the engine reset below destroys the objects behind these pointers.
    const std::string groundGuid = ground->GUID.ToString(), aGuid = a->GUID.ToString(), bGuid = b->GUID.ToString();
    const auto groundGrid = Grid(*ground), aGrid = Grid(*a), bGrid = Grid(*b);
    const std::string switchPoint = sw->Connection->GUID.ToString(), gatePoint = gate->Connection->GUID.ToString();
    const Vector3 anchorOnA = jointB->connectedAnchor();
    const JointDrive driveA = jointA->angularXDrive();

    const LevelSave save = SaveToSlot();
    ASSERT_TRUE(save.GroundRoot);
    EXPECT_EQ(save.GroundRoot->Multiblocks.size(), 4u);
    ASSERT_EQ(save.DynamicRoots.size(), 2u);
    ASSERT_EQ(save.GroundRoot->Bearings.size(), 1u);
    // The bearing names its joint by the GUID of the Root that carries it.
    EXPECT_EQ(save.GroundRoot->Bearings[0].UpJointGUID, aGuid);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the save gives the time scale back";

    // ---- a fresh scene; restore the slot into it -----------------------------------------------------
    Engine::Reset();
    Root* newGround = MakeGround();
    GameObject* newPlayer = GameObject::Create("Player");
    std::vector<int32_t> quickAccess;
    bool panelHidden = false;
    LevelRestorer restorer(Hooks(newPlayer->transform(), &quickAccess, &panelHidden));
    std::map<std::string, Vector3> posesAtLoad;
    // Taken in the event itself: Restore() still runs three more frames before it returns, with
    // the bodies already awake.
    onLoaded_ = [&] {
        for (const std::string& g : {aGuid, bGuid})
            if (Root* r = FindRoot(g)) posesAtLoad[g] = r->transform()->position();
    };
    // Per physics step: is A, B awake and simulated? Settling wakes only the current joint's bodies.
    int aAloneSteps = 0, bWithoutA = 0;
    // Simulated means three things at once: the Root exists, its object is active and its body is
    // not kinematic.
    auto dynamic = [](Root* r) { return r && r->gameObject()->activeSelf() && !r->Rigidbody->isKinematic(); };
    CallbackToken watch = Engine::AddFixedStepHook([&] {
        // The first recorded event ends the counting: steps after the mesh request no longer
        // belong to settling.
        if (!events_.empty()) return;
        Root* ra = FindRoot(aGuid);
        Root* rb = FindRoot(bGuid);
        // A step counts for A alone only while B is absent or inactive; B awake but still
        // kinematic does not count.
        if (dynamic(ra) && !(rb && rb->gameObject()->activeSelf())) ++aAloneSteps;
        if (dynamic(rb) && !dynamic(ra)) ++bWithoutA;
    });
    const int frames = Restore(restorer, save, newGround);
    // The hook writes to locals of this test and is removed as soon as the counts are final.
    watch.Reset();
    EXPECT_GE(aAloneSteps, JointRestorer::kSettleSteps) << "A settles on its world joint with B asleep";
    EXPECT_EQ(bWithoutA, 0) << "B never moves without the body it hangs on";

    ASSERT_EQ(events_, (std::vector<std::string>{"regen", "loaded"})) << "\"SaveLoaded\" once, after the mesh request";
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_TRUE(panelHidden);
    // Two joints, each 5 physics steps and 5 frames of settling, then a second before waking.
    EXPECT_GE(frames, 2 * (JointRestorer::kSettleSteps + JointRestorer::kSettleFrames) + 50);

    // GUIDs and grids.
    EXPECT_EQ(newGround->GUID.ToString(), groundGuid);
    Root* newA = FindRoot(aGuid);
    Root* newB = FindRoot(bGuid);
    ASSERT_TRUE(newA && newB);
    EXPECT_EQ(Grid(*newGround), groundGrid);
    EXPECT_EQ(Grid(*newA), aGrid);
    EXPECT_EQ(Grid(*newB), bGrid);
    EXPECT_TRUE(newGround->transform()->GetChild(0)->gameObject()->activeSelf()) << "ground container woken";

    // Colours.
    ExpectColor(SecondaryColorOf(*ItemAt(*newGround, {1, 0, 0})), kRed, "ground cube");
    ExpectColor(SecondaryColorOf(*ItemAt(*newGround, {2, 0, 0})), kBlue, "switch");
    ExpectColor(SecondaryColorOf(*ItemAt(*newA, {0, 1, 0})), kGreen, "A's cube");
    Block* groundBlock = newGround->GetMatrix().Get({0, 0, 0});
    ASSERT_NE(groundBlock->GetBearingBySide(BlockSide::Up), nullptr);
    ExpectColor(groundBlock->GetBearingBySide(BlockSide::Up)->GetComponentInChildren<Paintable>(true)->Color, kYellow,
                "bearing");

    // Connections and device state.
    MultiBlock* newSwitch = ItemAt(*newGround, {2, 0, 0});
    MultiBlock* newGate = ItemAt(*newGround, {3, 0, 0});
    EXPECT_EQ(newSwitch->Connection->GUID.ToString(), switchPoint);
    EXPECT_EQ(newGate->Connection->GUID.ToString(), gatePoint);
    ASSERT_EQ(newSwitch->Connection->OutgoingConnections.size(), 1u);
    EXPECT_EQ(newSwitch->Connection->OutgoingConnections[0].Connection.get(), newGate->Connection.get());
    // Both ends are checked, as each point keeps its own list and a link entered on one side alone
    // would pass the checks above.
    EXPECT_EQ(newGate->Connection->IncomingConnections.size(), 1u);
    EXPECT_TRUE(newSwitch->GetComponent<Switcher>()->IsOn());
    EXPECT_EQ(newSwitch->GetComponent<Switcher>()->Index(), 2);
    EXPECT_TRUE(newGate->GetComponent<Logic>()->IsOn());

    // Joints: the same partners and settings, handed to the bearings that drive them.
    auto* newJointA = newA->GetComponent<ConfigurableJoint>();
    auto* newJointB = newB->GetComponent<ConfigurableJoint>();
    ASSERT_TRUE(newJointA && newJointB);
    EXPECT_EQ(newJointA->connectedBody(), nullptr);
    EXPECT_EQ(newJointB->connectedBody(), newA->Rigidbody.get());
    EXPECT_EQ(newJointB->axis(), Vector3(0, 1, 0));
    // Exact comparison: the saved anchor is taken over, not worked out again from the settled
    // pose.
    EXPECT_EQ(newJointB->connectedAnchor(), anchorOnA);
    EXPECT_EQ(newJointA->angularXMotion(), ConfigurableJointMotion::Free);
    EXPECT_EQ(newJointA->angularYMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(newJointA->angularXDrive(), driveA);
    EXPECT_TRUE(newJointA->enableCollision()) << "woken joints collide";
    EXPECT_EQ(groundBlock->GetJointBySide(BlockSide::Up), newJointA);
    EXPECT_EQ(newA->GetMatrix().Get({0, 1, 0})->GetJointBySide(BlockSide::Up), newJointB);

    // Woken into physics at their saved poses, each in a group of its own.
    for (Root* r : {newA, newB}) {
        EXPECT_FALSE(r->Rigidbody->isKinematic());
        EXPECT_TRUE(r->Rigidbody->useGravity());
    }
    ExpectNear(posesAtLoad[aGuid], save.DynamicRoots[0].Position, 0.02f, "A at load");
    ExpectNear(posesAtLoad[bGuid], save.DynamicRoots[1].Position, 0.02f, "B at load");
    // The two checks above compare with the save, so this one ties the save to the place where B
    // was built, 1.5 up.
    ExpectNear(save.DynamicRoots[1].Position, {0, 1.5f, 0}, 0.02f, "B as it stood");
    ASSERT_EQ(woken_.size(), 2u);
    // Two Roots, two events, consecutive group numbers: hinged Roots do not share one.
    EXPECT_EQ(woken_[1].second, woken_[0].second + 1);

    // The player.
    EXPECT_EQ(newPlayer->transform()->position(), Vector3(3, 1, -4));
    EXPECT_TRUE(newPlayer->transform()->rotation() == Quaternion::Euler(0, 30, 0));
    EXPECT_EQ(quickAccess, (std::vector<int32_t>{5, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
}

// A damaged save: every bad record is dropped or repaired on its own and the load runs to its end.
TEST_F(LevelRestore, DamagedRecordsNeverStopTheLoad) {
    LevelSave save;
    save.Version = 5;
    save.MapName = "BigWorld";
    // Twenty entries: 999 and -7 are out of range and become -1 in place, and everything after the
    // fifteenth is cut.
    save.QuickAccess = {3, 999, -7, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    RootSave ground;
    ground.GUID = "9a3c1f7e-2b4d-4e6f-8a0b-1c2d3e4f5a6b";
    MultiblockSave bad;
    bad.GUID = "not-a-guid";
    bad.ItemType = ItemType::WoodBlock;
    bad.Position = Root::LocalPositionFromPoint({0, 0, 0});
    bad.Rotation = Quaternion::identity;
    MultiblockSave good = bad;
    good.GUID = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";
    good.Position = Root::LocalPositionFromPoint({1, 0, 0});
    MultiblockSave twin = good;  // the same GUID a second time
    twin.Position = Root::LocalPositionFromPoint({2, 0, 0});
    ground.Multiblocks = {bad, good, twin};
    BearingSave lostBearing;
    // No item covers this cell, so there is no block to mount the bearing on.
    lostBearing.BlockPoint = {9, 9, 9};
    BearingSave unpainted;  // colour alpha 0: never painted
    unpainted.BlockPoint = {1, 0, 0};
    unpainted.Position = {0, 0.25f, 0};
    unpainted.Rotation = Quaternion::identity;
    ground.Bearings = {lostBearing, unpainted};
    save.GroundRoot = ground;

    RootSave hanging;
    hanging.GUID = "11111111-2222-4333-8444-555555555555";
    hanging.Position = {2, 3, 4};
    hanging.Rotation = Quaternion::identity;
    hanging.RelativePosition = {100, 100, 100};  // relative to the lost partner: meaningless here
    hanging.RelativeRotation = Quaternion::identity;
    hanging.Mass = 1;
    // Needs a GUID of its own; as a plain copy of good it would be one more duplicate.
    MultiblockSave block = good;
    block.GUID = "21111111-2222-4333-8444-555555555555";
    block.Position = Root::LocalPositionFromPoint({0, 0, 0});
    hanging.Multiblocks = {block};
    JointSave joint;
    // No Root in the save has this GUID. The relative pose and the anchor then have nothing to
    // refer to, and the restorer must fall back on the world pose (2, 3, 4).
    joint.ConnectedBodyGUID = "deadbeef-0000-4000-8000-000000000000";
    joint.Axis = {1, 0, 0};
    joint.SecondaryAxis = {0, 1, 0};
    joint.TargetRotation = Quaternion::identity;
    joint.ConnectedAnchor = {50, 50, 50};  // in the lost partner's frame
    joint.NewInfo = true;
    hanging.Joint = joint;
    RootSave farAway = hanging;
    farAway.GUID = "31111111-2222-4333-8444-555555555555";
    farAway.Position = {80000.5f, 0, 0};
    // The joint is removed so that the far position, not a missing partner, decides this case.
    farAway.Joint.reset();
    save.DynamicRoots = {hanging, farAway};

    Root* groundRoot = MakeGround();
    GameObject* player = GameObject::Create("Player");
    std::vector<int32_t> quickAccess;
    bool panelHidden = false;
    LevelRestorer restorer(Hooks(player->transform(), &quickAccess, &panelHidden));
    Vector3 hangingAtLoad;
    onLoaded_ = [&] {
        if (Root* r = FindRoot(*hanging.GUID)) hangingAtLoad = r->transform()->position();
    };
    Restore(restorer, save, groundRoot);

    ASSERT_EQ(events_, (std::vector<std::string>{"regen", "loaded"}));
    EXPECT_TRUE(panelHidden);
    // Several records are bad, but the message appears once.
    EXPECT_EQ(errors_, std::vector<std::string>{LevelRestorer::kDroppedMessage});

    // The item with the bad GUID is kept under a fresh, valid GUID; its neighbour keeps its own.
    ASSERT_NE(ItemAt(*groundRoot, {0, 0, 0}), nullptr);
    EXPECT_FALSE(ItemAt(*groundRoot, {0, 0, 0})->GUID.IsEmpty());
    EXPECT_EQ(ItemAt(*groundRoot, {1, 0, 0})->GUID.ToString(), *good.GUID);
    ASSERT_NE(ItemAt(*groundRoot, {2, 0, 0}), nullptr);
    EXPECT_NE(ItemAt(*groundRoot, {2, 0, 0})->GUID.ToString(), *good.GUID) << "a repeated GUID is not shared";
    EXPECT_FALSE(ItemAt(*groundRoot, {2, 0, 0})->GUID.IsEmpty());
    GameObject* bearing = groundRoot->GetMatrix().Get({1, 0, 0})->GetBearingBySide(BlockSide::Up);
    ASSERT_NE(bearing, nullptr) << "the bearing on a present cell is kept";
    ExpectColor(bearing->GetComponentInChildren<Paintable>(true)->Color,
                Color(244 / 255.0f, 244 / 255.0f, 244 / 255.0f, 1), "never painted: palette white");

    // The out-of-world Root is not made; the one whose partner is missing holds where it was saved.
    EXPECT_EQ(FindRoot(*farAway.GUID), nullptr);
    Root* held = FindRoot(*hanging.GUID);
    ASSERT_NE(held, nullptr);
    auto* heldJoint = held->GetComponent<ConfigurableJoint>();
    ASSERT_NE(heldJoint, nullptr);
    EXPECT_EQ(heldJoint->connectedBody(), nullptr);
    // The saved connected anchor (50, 50, 50) must not survive: without a partner the anchor is a
    // point in the world, here the Root's saved position.
    ExpectNear(heldJoint->connectedAnchor(), {2, 3, 4}, 1e-4f, "world anchor at the saved pose");
    ExpectNear(hangingAtLoad, {2, 3, 4}, 0.02f, "pose at load");

    EXPECT_EQ(quickAccess, (std::vector<int32_t>{3, -1, -1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST_F(LevelRestore, DecorationsComeBackWithNewGuidsAndTheirColours) {
    LevelSave save;
    save.Version = 5;
    RootSave ground;
    MultiblockSave tile;
    tile.GUID = "5d4c3b2a-1f0e-4d9c-8b7a-695847362514";
    tile.ItemType = ItemType::WoodBlock;
    tile.Position = Root::LocalPositionFromPoint({0, 0, 0});
    tile.Rotation = Quaternion::identity;
    DecorationSave decoration;
    decoration.ItemType = ItemType::SquareTile;
    decoration.LocalPosition = {0, 0.26f, 0};
    decoration.LocalRotation = Quaternion::Euler(90, 0, 0);
    decoration.Colors = {kRed, kBlue};  // two colours for three renderers
    // Differs from the decoration above in its type alone, and the hook below returns null for
    // that type.
    DecorationSave notADecoration = decoration;
    notADecoration.ItemType = ItemType::Engine;
    tile.Decorations = {decoration, notADecoration};
    MultiblockSave duck = tile;  // a kind without a template here: left out, nothing said
    duck.GUID = "6d4c3b2a-1f0e-4d9c-8b7a-695847362514";
    duck.ItemType = ItemType::Duck;
    duck.Decorations.clear();
    ground.Multiblocks = {tile, duck};
    save.GroundRoot = ground;

    Root* groundRoot = MakeGround();
    GameObject* player = GameObject::Create("Player");
    std::vector<int32_t> quickAccess;
    bool panelHidden = false;
    LevelRestoreHooks hooks = Hooks(player->transform(), &quickAccess, &panelHidden);
    // Plays the template store: a tile with three faces, each on a material of its own that starts
    // out yellow. For another type it returns null, so no object is made.
    hooks.InstantiateDecoration = [](ItemType type, MultiBlock& item) -> GameObject* {
        if (type != ItemType::SquareTile) return nullptr;
        GameObject* object = GameObject::Create("SquareTile", item.transform());
        auto* d = object->AddComponent<Decoration>();
        auto* paintable = object->AddComponent<Paintable>();
        d->Paintable = paintable;
        for (int i = 0; i < 3; ++i) {
            auto* r = GameObject::Create("Face", object->transform())->AddComponent<MeshRenderer>();
            auto m = std::make_shared<Material>("Paintable");
            m->SetColor("_SecondaryColor", kYellow);
            r->SetSharedMaterial(m);
            paintable->Renderers.emplace_back(r);
        }
        return object;
    };
    LevelRestorer restorer(std::move(hooks));
    Restore(restorer, save, groundRoot);

    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(groundRoot->GetMatrix().size(), 1u);
    MultiBlock* item = ItemAt(*groundRoot, {0, 0, 0});
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->Decorations.size(), 1u) << "the engine record is no decoration";
    Decoration* restored = item->Decorations[0].get();
    EXPECT_FALSE(restored->GUID.IsEmpty());
    EXPECT_EQ(restored->transform()->localPosition(), decoration.LocalPosition);
    const Paintable* paintable = restored->Paintable.get();
    // Two colours were saved for three faces, so the third keeps the template's yellow.
    const Color want[] = {kRed, kBlue, kYellow};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectColor(paintable->Renderers[i]->sharedMaterial()->GetColor("_SecondaryColor"), want[i], "decoration face");
    }
}

// A slot holds an inventory position or -1 for empty, so 40 items allow -1 to 39: 38 stays and 40
// becomes -1. An inventory size of -1 means unknown, and then only the lower bound applies, which
// is why 5 survives there.
TEST(QuickAccessRepair, FifteenSlotsOfInventoryPositions) {
    Debug::SetStderrEnabled(false);
    struct Case {
        std::vector<int32_t> in;
        int32_t inventory;
        std::vector<int32_t> want;
        const char* why;
    };
    const std::vector<int32_t> empty(15, -1);
    std::vector<int32_t> three = empty;
    three[0] = 0, three[1] = 33, three[2] = 38;
    std::vector<int32_t> sixteen(16, 2);
    const Case cases[] = {
        {{0, 33, 38}, 40, three, "a short list is filled with empty slots"},
        {sixteen, 40, std::vector<int32_t>(15, 2), "a longer list is cut to fifteen"},
        {{0, 33, 40}, 40, {0, 33, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, "one past the inventory"},
        {{-2, 5}, -1, {-1, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, "below -1; unknown inventory size"},
        {{}, 40, empty, "no list at all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(LevelRestorer::RepairQuickAccess(c.in, c.inventory), c.want);
    }
    Debug::SetStderrEnabled(true);
}

}  // namespace

// ---- blueprints ----------------------------------------------------------------------------------------

namespace {

// The two Roots of one placement. The pointers do not own the Roots and hold only as long as the
// scene.
struct PlacedSet {
    Root* A = nullptr;  // the Root carrying the wired switch and gate
    Root* B = nullptr;  // the Root hinged to A
};

}  // namespace

// A blueprint of two hinged Roots placed twice: each placement gets its own identities, the links and the
// joint stay inside their set, and every body keeps its pose relative to the camera.
TEST_F(LevelRestore, BlueprintPlacedTwiceGetsFreshGuidsAndKeepsItsPoseToTheCamera) {
    Root* a = MakeDynamicRoot("A", {2, 0.5f, 3});
    // Neither Root hangs on the world here, so gravity would pull both away from their built poses
    // while the steps below run.
    a->Rigidbody->SetUseGravity(false);
    MultiBlock* sw = PlaceItem(*a, ItemType::Switch, {0, 0, 0});
    MultiBlock* gate = PlaceItem(*a, ItemType::LogicAnd, {1, 0, 0});
    MultiBlock* aTop = PlaceItem(*a, ItemType::Cube, {0, 1, 0});
    rules_->Connect(*sw->Connection, *gate->Connection);
    Root* b = MakeDynamicRoot("B", {2, 1.5f, 3});
    b->Rigidbody->SetUseGravity(false);
    PlaceItem(*b, ItemType::WoodBlock, {0, 0, 0});
    MountBearing(*aTop, Hinge(*b, a->Rigidbody.get()), kGreen);
    Engine::Step(kDt);

    BlueprintSave blueprint;
    blueprint.PointOfViewPosition = {0, 1, -2};
    blueprint.PointOfViewRotation = Quaternion::Euler(10, 20, 0);
    bool serialized = false;
    Host* saver = GameObject::Create("bus")->AddComponent<Host>();
    // The coroutine takes what it needs as parameters, not captures. The lambda object is a
    // temporary that is gone after this statement, while parameters are copied into the
    // coroutine's frame and last across the waits.
    saver->StartCoroutine([](Root* a, Root* b, BlueprintSave* out, bool* done) -> Routine {
        for (Root* r : {a, b})
            co_await SaveManager::SerializeDynamicRoot(*r, [out](RootSave s) { out->DynamicRoots.push_back(std::move(s)); });
        *done = true;
    }(a, b, &blueprint, &serialized));
    for (int i = 0; i < 100 && !serialized; ++i) Engine::Step(kDt);
    ASSERT_TRUE(serialized);
    ASSERT_EQ(blueprint.DynamicRoots.size(), 2u);
    const std::string oldA = a->GUID.ToString(), oldB = b->GUID.ToString();
    // A's position in the frame of the saved viewpoint. It is the quantity that a placement must
    // reproduce for whatever camera is current.
    const Vector3 savedLocalA = LevelRestorer::InverseTransformPoint(
        blueprint.PointOfViewPosition, blueprint.PointOfViewRotation, Vector3::one, blueprint.DynamicRoots[0].Position);

    // ---- a fresh scene with the camera elsewhere ----------------------------------------------------
    Engine::Reset();
    GameObject* camera = GameObject::Create("Camera");
    camera->transform()->SetPositionAndRotation({50, 4, 10}, Quaternion::Euler(0, -90, 0));
    std::vector<int32_t> quickAccess;
    bool panelHidden = false;
    LevelRestoreHooks hooks = Hooks(nullptr, &quickAccess, &panelHidden);
    hooks.Camera = [camera] { return camera->transform(); };
    int shown = 0;
    hooks.ShowLoadingPanel = [&shown] { ++shown; };
    LevelRestorer restorer(hooks);
    int regen = 0;
    std::vector<Rigidbody*> stopped;
    subs_.push_back(EventBus::AddListener("OnRegenerateMeshesRequest", [&](const EventArgs&) { ++regen; }));
    subs_.push_back(EventBus::AddListener("StopRigidbody", [&](const EventArgs& e) {
        if (auto* r = e.As<RigidbodyEventArgs>()) stopped.push_back(r->Rigidbody);
    }));
    Host* host = GameObject::Create("DependencyInjector")->AddComponent<Host>();
    std::vector<PlacedSet> sets;
    for (int round = 0; round < 2; ++round) {
        const size_t before = GameObject::FindObjectsOfType<Root>(true).size();
        // Round 0 runs with both flags off and round 1 with both on; hence one loading panel and
        // one StopRigidbody are expected in the end.
        host->StartCoroutine(restorer.LoadBlueprintRoutine(blueprint, round == 1, round == 1));
        if (round == 0) {
            // No frame has been stepped since the start, so both Roots must exist before the
            // routine first waits.
            EXPECT_EQ(GameObject::FindObjectsOfType<Root>(true).size(), before + 2) << "built in the event's frame";
        }
        // Each placement sends one mesh request, so round 0 waits for the first and round 1 for
        // the second.
        for (int i = 0; i < 1000 && regen <= round; ++i) Engine::Step(kDt);
        ASSERT_EQ(regen, round + 1);
        PlacedSet set;
        for (Root* r : GameObject::FindObjectsOfType<Root>(true)) {
            // Roots of the earlier placement are still in the scene and are skipped. Of the two
            // new ones only A has a cell at (1, 0, 0), where its gate stands; B has the single
            // block at the origin.
            if (std::any_of(sets.begin(), sets.end(), [r](const PlacedSet& s) { return s.A == r || s.B == r; })) continue;
            (r->GetMatrix().Get({1, 0, 0}) ? set.A : set.B) = r;
        }
        ASSERT_TRUE(set.A && set.B);
        sets.push_back(set);
        // Checked as placed: once awake the bodies fall.
        const Vector3 local = LevelRestorer::InverseTransformPoint(camera->transform()->position(),
                                                                   camera->transform()->rotation(), Vector3::one,
                                                                   set.A->transform()->position());
        ExpectNear(local, savedLocalA, 0.05f, "A relative to the camera");
        const Quaternion relative = Quaternion::Inverse(camera->transform()->rotation()) * set.A->transform()->rotation();
        const Quaternion savedRelative =
            Quaternion::Inverse(blueprint.PointOfViewRotation) * blueprint.DynamicRoots[0].Rotation;
        EXPECT_TRUE(relative == savedRelative);
        // Moved only after the checks, which use the camera's current pose. The second placement
        // then has to follow a different viewpoint to pass.
        camera->transform()->SetPositionAndRotation({-20, 7, 4}, Quaternion::Euler(5, 140, 0));
    }
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(stopped.size(), 1u);
    // The second set has two bodies, but only that of A, the first Root, is handed over.
    EXPECT_EQ(stopped[0], sets[1].A->Rigidbody.get());

    // One set per placement with the GUIDs of its Roots, items and connection points; a text found
    // in both would mean a shared identity.
    std::set<std::string> guids[2];
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        const PlacedSet& set = sets[size_t(s)];
        for (Root* r : {set.A, set.B}) {
            guids[s].insert(r->GUID.ToString());
            r->GetMatrix().ForEach([&](const Point&, Block* blk) {
                if (const MultiBlock* item = blk ? blk->MultiBlock.get() : nullptr) {
                    guids[s].insert(item->GUID.ToString());
                    if (item->Connection) guids[s].insert(item->Connection->GUID.ToString());
                }
            });
        }
        EXPECT_FALSE(guids[s].contains(oldA));
        EXPECT_FALSE(guids[s].contains(oldB));
        MultiBlock* newSwitch = ItemAt(*set.A, {0, 0, 0});
        MultiBlock* newGate = ItemAt(*set.A, {1, 0, 0});
        ASSERT_EQ(newSwitch->Connection->OutgoingConnections.size(), 1u);
        // Items and points got fresh GUIDs, so the links must have been translated with them: the
        // partner has to be this placement's own gate, not the one placed first.
        EXPECT_EQ(newSwitch->Connection->OutgoingConnections[0].Connection.get(), newGate->Connection.get());
        auto* joint = set.B->GetComponent<ConfigurableJoint>();
        ASSERT_TRUE(joint);
        // B's joint must likewise hang on the A of its own placement, although both placements
        // come from the same saved GUIDs.
        EXPECT_EQ(joint->connectedBody(), set.A->Rigidbody.get());
        EXPECT_EQ(set.A->GetMatrix().Get({0, 1, 0})->GetJointBySide(BlockSide::Up), joint);

    }
    for (const std::string& g : guids[0]) EXPECT_FALSE(guids[1].contains(g)) << g;
    // Equal sizes rule out an identity that was lost or doubled in one placement only.
    EXPECT_EQ(guids[0].size(), guids[1].size());
}

// Both Roots are dropped, so nothing is left whose body could be announced. The routine must still
// run to its end: mesh request sent, panel hidden.
TEST_F(LevelRestore, FrozenEmptyBlueprintHandsNothingToTheGravityTool) {
    std::vector<int32_t> quickAccess;
    bool panelHidden = false;
    LevelRestorer restorer(Hooks(nullptr, &quickAccess, &panelHidden));
    int stopped = 0, regen = 0;
    subs_.push_back(EventBus::AddListener("StopRigidbody", [&](const EventArgs&) { ++stopped; }));
    subs_.push_back(EventBus::AddListener("OnRegenerateMeshesRequest", [&](const EventArgs&) { ++regen; }));
    Host* host = GameObject::Create("DependencyInjector")->AddComponent<Host>();
    BlueprintSave empty;
    RootSave far;
    far.Position = {90000, 0, 0};  // beyond the world: dropped
    empty.DynamicRoots.push_back(far);
    RootSave nan;
    // NaN compares false with every number, so a check that only asks whether a coordinate is
    // beyond the limit would let it through.
    nan.Position = {std::nanf(""), 0, 0};
    empty.DynamicRoots.push_back(nan);
    host->StartCoroutine(restorer.LoadBlueprintRoutine(empty, false, true));
    for (int i = 0; i < 200 && regen == 0; ++i) Engine::Step(kDt);
    EXPECT_EQ(regen, 1);
    EXPECT_EQ(stopped, 0);
    EXPECT_TRUE(panelHidden);
    EXPECT_TRUE(GameObject::FindObjectsOfType<Root>(true).empty());
}
