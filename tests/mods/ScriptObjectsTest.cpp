/*
 * Runs short Lua chunks against real scene objects and checks what a script reaches through bm:
 * Roots, items, signs, rigidbodies, building, deleting and links. A test puts items on root_, gets
 * a sandbox from Script or sets a scripted block up itself, then checks mostly with Lua asserts
 * whose text comes back as the test's failure message. Building and deleting go the other way, as
 * events sent on a script's behalf and answered by a listener in the fixture or test. Those
 * listeners must exist before the script makes its call. Limits in ModSettings are shared by the
 * whole process, so a test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include "blocks/mods/IModScriptHost.h"
#include "blocks/connections/ConnectionRules.h"
#include "blocks/connections/ConnectionsManager.h"
#include "blocks/tv/Pixel.h"
#include "blocks/sign/Sign.h"
#include "core/connections/Connection.h"
#include "core/connections/SignalSender.h"
#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/Root.h"
#include "core/events/BuildFromModEventArgs.h"
#include "core/events/ModBlockDeletedEventArgs.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "core/events/RootEventArgs.h"
#include "core/preview/PlacementPreview.h"
#include "core/preview/Preview.h"
#include "engine/physics/Physics.h"
#include "player/BlockPlacementTool.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "ModScene.h"
#include "mods/LuaScriptHolder.h"
#include "mods/ModSettings.h"
#include "mods/RootsManager.h"

namespace {

// A Root holding one scripted mod block, with the item and Root registries, and a stand-in for the
// build controller's "BuildFromMod" handler that builds the item on the Root as it would.
class ScriptObjectsTest : public ModScene {
protected:
    // The managers are created before RegisterRoot is sent, because an event reaches just the
    // listeners that exist at that moment.
    void SetUp() override {
        ModScene::SetUp();
        GameObject::Create("MultiblocksManager")->AddComponent<MultiblocksManager>();
        GameObject::Create("RootsManager")->AddComponent<RootsManager>();
        GameObject* rootObject = GameObject::Create("Root");
        root_ = rootObject->AddComponent<Root>();
        RootEventArgs r;
        r.Root = root_;
        EventBus::DispatchEvent("RegisterRoot", r);
        // WoodBlock is the one kind built here. Another valid kind, such as Engine, ends with the
        // warning and no item, and that is how a test gets a build request that leaves nothing
        // behind.
        build_ = EventBus::AddListener("BuildFromMod", [this](const EventArgs& e) {
            const auto* a = e.As<BuildFromModEventArgs>();
            if (!a || a->ItemType != ItemType::WoodBlock) {
                Debug::LogWarning("WARNING! nothing was built");
                return;
            }
            MultiBlock* item = PutItem(ItemType::WoodBlock, a->RelativePosition);
            // The item takes the GUID carried by the request, and takes it before it is
            // registered, so that bm:FindMultiBlock can find it by the string that
            // CreateMultiblock returned.
            item->GUID = *Guid::Parse(a->MultiblockGuid);
            MultiBlockRefEventArgs m;
            m.MultiBlock = item;
            EventBus::DispatchEvent("RegisterMultiblock", m);
        });
    }

    // Position and Root are set before Put, which enters the item into the Root's cells. A local z
    // of -0.5 ends up in cell 0:0:-1, as the first test reads back.
    MultiBlock* PutItem(ItemType type, const Vector3& at) {
        GameObject* go = Instantiate(ItemTemplates::PathOf(type), root_->transform());
        go->transform()->SetLocalPosition(at);
        auto* item = go->GetComponent<MultiBlock>();
        item->SetRoot(root_);
        // A fatal ASSERT cannot be used here, because it returns without a value and this function
        // has to return the item. A failed Put is therefore recorded and the test carries on.
        EXPECT_TRUE(root_->Put(*item, false));
        return item;
    }

    // Loads a one-block mod with the given script and puts that block on root_ at the template's
    // own position, which tests treat as cell 0:0:0. The returned sandbox belongs to the block's
    // LuaScriptHolder, so the pointer is good just as long as the block lives.
    LuaSandbox* Script(const std::string& script) {
        WriteMod("obj", R"([{"uuid": "s", "name": "S", "script": "s.lua"}])");
        Write(modsFolder() / "obj" / "s.lua", script);
        ModsLoader::LoadMods(inventory_, false);
        GameObject* go = Instantiate(ItemTemplates::PathOf(ItemType::SimpleModBlock), root_->transform());
        auto* item = go->GetComponent<MultiBlock>();
        item->SetRoot(root_);
        EXPECT_TRUE(root_->Put(*item, false));
        auto* block = go->GetComponent<SimpleModBlock>();
        // The UUID is what ties the bare template to the mod's description, so it has to be set
        // before Init. The block already stands on its Root by then, so bm.Root has an answer from
        // the script's first line.
        block->UUID = "s";
        block->Init();
        return go->GetComponent<LuaScriptHolder>()->Sandbox();
    }

    ::testing::AssertionResult Lua(LuaSandbox* lua, const std::string& code) {
        std::string message;
        // A status other than Ok is a failure, whether the chunk did not compile or stopped while
        // running. EXPECT_FALSE(Lua(...)) therefore proves that a chunk was refused, not why.
        // Chunks of one test share a sandbox, so a global set by one is there for the next.
        if (lua->RunText(code, "t", &message) == LuaSandbox::Status::Ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << message;
    }

    Root* root_ = nullptr;
    Subscription build_;
};

TEST_F(ScriptObjectsTest, PointsBlocksAndRotations) {
    // This item goes in behind the cell where Script will put the scripted block, so the two are
    // neighbours and ForwardBlock of the wood cell is the scripted one.
    PutItem(ItemType::WoodBlock, {0, 0, -0.5f});
    LuaSandbox* lua = Script("");
    // Cell numbers are rounded down, not towards zero: (0.9, 0.1, -0.1) means 0:0:-1, while
    // cutting off the fraction would give 0:0:0. Writing to p changes that point value alone,
    // since a later GetBlock still reports 0:0:-1. Euler angles come back in the range from 0 up,
    // so -90 reads as 270. The two products differ by sign in z, 0.5 against -0.5, which shows
    // that the order of Multiply's arguments matters.
    EXPECT_TRUE(Lua(lua, R"(
local root = bm.Root
assert(root.GUID == bm.MultiBlock.Root.GUID)
local b = root:GetBlock(0.9, 0.1, -0.1)
assert(b, "no cell")
local p = b.PointInRoot
assert(p:ToString() == "0:0:-1", p:ToString())
p.X = -1 p.Y = 0 p.Z = 12
assert(p:ToString() == "-1:0:12" and tostring(p) == "-1:0:12")
assert(b.Type == "WoodBlock" and b.MultiBlock.Type == "WoodBlock")
assert(root:GetBlock({0.2, 0.9, -0.9}).PointInRoot:ToString() == "0:0:-1")
assert(root:GetBlock(5, 5, 5) == nil)
assert(b.ForwardBlock and b.ForwardBlock.MultiBlock.Type == "SimpleModBlock")
assert(bm.MultiBlock.ModBlock.UUID == "s" and bm.MultiBlock.ModBlock.Name == "S")
assert(b.MultiBlock.ModBlock == nil and b.MultiBlock.Switch == nil)
local e = bm.Quaternion:ToEulerAngles(bm.Quaternion:Euler(0, -90, 0))
assert(math.abs(e[1]) < 1e-3 and math.abs(e[2] - 270) < 1e-3 and math.abs(e[3]) < 1e-3)
local a, c = bm.Quaternion:Euler(90, 0, 0), bm.Quaternion:Euler(0, 90, 0)
local ac, ca = bm.Quaternion:Multiply(a, c), bm.Quaternion:Multiply(c, a)
assert(math.abs(ac[1] - ca[1]) + math.abs(ac[2] - ca[2]) + math.abs(ac[3] - ca[3]) > 0.1)
)"));
    struct Case {
        const char* name;
        const char* code;
    };
    // In Lua 0/0 is not a number and 1/0 is infinity. The last case aims at the wood block's cell,
    // so the chunk gets as far as the write and does not stop on a nil block.
    const Case bad[] = {
        {"dot for colon", "bm.Root.GetBlock(0, 0, 0)"},
        {"read-only write", "bm.Root.GUID = 'x'"},
        {"quaternion dot", "bm.Quaternion.Euler(0, 0, 0)"},
        {"short rotation", "bm.Quaternion:Inverse({0, 0, 1})"},
        {"non-finite cell", "bm.Root:GetBlock(0/0, 0, 0)"},
        {"point write not integer", "bm.Root:GetBlock(0, 0, -1).PointInRoot.X = 1/0"},
    };
    for (const Case& c : bad) EXPECT_FALSE(Lua(lua, c.code)) << c.name;
}

TEST_F(ScriptObjectsTest, DestroyedObjectIsAScriptError) {
    MultiBlock* wood = PutItem(ItemType::WoodBlock, {0, 0, -0.5f});
    LuaSandbox* lua = Script("");
    // held is a global, so the wrapper outlives this chunk and is still there after the object it
    // stands for has gone.
    EXPECT_TRUE(Lua(lua, "held = bm.Root:GetBlock(0, 0, -1).MultiBlock"));
    // DestroyImmediate removes the item before the next line runs. The Lua value remains, and
    // using it has to end in a script error and not in a read of a dead object.
    DestroyImmediate(wood->gameObject());
    EXPECT_FALSE(Lua(lua, "local t = held.Type"));
}

TEST_F(ScriptObjectsTest, CreateMultiblockReturnsWhatWasBuilt) {
    LuaSandbox* lua = Script("");
    // The four calls cover success, a name that is no item kind, a valid kind the listener does
    // not build, and a missing Root. The last three give nil without raising an error, which is
    // why the chunk runs to its end.
    EXPECT_TRUE(Lua(lua, R"(
local guid = bm:CreateMultiblock("WoodBlock", bm.Root, {0, 0, 2}, {0, 0, 0, 1})
assert(guid, "no guid")
local item = bm:FindMultiBlock(guid)
assert(item and item.Type == "WoodBlock" and item.GUID == guid)
assert(bm:CreateMultiblock("NoSuchKind", bm.Root, {0, 0, 3}, {0, 0, 0, 1}) == nil)
assert(bm:CreateMultiblock("Engine", bm.Root, {0, 0, 3}, {0, 0, 0, 1}) == nil, "nothing was built: nil")
assert(bm:CreateMultiblock("WoodBlock", nil, {0, 0, 3}, {0, 0, 0, 1}) == nil)
)"));
    // The unknown name is logged once. The Engine call passes the name check and is answered by
    // the fixture's own warning, so it does not add to this count.
    EXPECT_EQ(LogCount("itemType NoSuchKind not found"), 1);
}

TEST_F(ScriptObjectsTest, BuildsAreCappedPerCallAndPerScript) {
    // A hundred thousand items in one call once stood in one frame. The counts alone here: the frame's
    // time (which a slow build may reach first) is tested with the sandbox.
    const std::int64_t frameTime = ModSettings::FrameMicroseconds;
    // Zero turns the time limit off. It is set before the sandbox is made, so it holds whether the
    // value is read at creation or at each call.
    ModSettings::FrameMicroseconds = 0;
    LuaSandbox* lua = Script("function build(n) for i = 1, n do "
                             "bm:CreateMultiblock('WoodBlock', bm.Root, {0, 0, 0}, {0, 0, 0, 1}) end end "
                             "function row(y, n) for i = 1, n do "
                             "bm:CreateMultiblock('WoodBlock', bm.Root, {i, y, 0}, {0, 0, 0, 1}) end end");
    // The scripted block is already counted in before. Each row call uses its own y and a fresh x
    // per item, so no build fails for want of a free cell and the differences below count builds
    // alone.
    const size_t before = root_->GetMultiBlocks().size();
    std::string message;
    EXPECT_EQ(lua->RunText("row(1, 100000)", "t", &message), LuaSandbox::Status::RuntimeError);
    EXPECT_NE(message.find("more than 256 builds in one call"), std::string::npos) << message;
    // Items built before the stop stay on the Root: the error ends the script's call and undoes
    // nothing.
    EXPECT_EQ(root_->GetMultiBlocks().size(), before + 256);
    EXPECT_TRUE(Lua(lua, "row(2, 10)")) << "the next call builds again";

    const int maxBuilds = ModSettings::MaxBuilds;
    ModSettings::MaxBuilds = 300;
    // The total per script runs on from the earlier calls: 256 + 10 = 266 are built, so 34 of
    // these 100 fit under 300 and the next one is refused. This call stays well below 256, so the
    // per-call cap plays no part.
    EXPECT_EQ(lua->RunText("row(3, 100)", "t", &message), LuaSandbox::Status::RuntimeError);
    EXPECT_NE(message.find("built its 300 items"), std::string::npos) << message;
    EXPECT_EQ(root_->GetMultiBlocks().size(), before + 300);
    // The total must be back to normal here, or the next part would stop at 300 items before it
    // reached the instruction budget.
    ModSettings::MaxBuilds = maxBuilds;

    // Each build costs budget: two fit this call's, the third stops it.
    const std::int64_t cost = ModSettings::BuildCost;
    ModSettings::BuildCost = 10'000'000;
    EXPECT_EQ(lua->RunText("for i = 1, 3 do bm:CreateMultiblock('WoodBlock', bm.Root, {0, 8 + i, 0}, {0, 0, 0, 1}) end",
                             "t", &message),
              LuaSandbox::Status::RuntimeError);
    EXPECT_NE(message.find("instruction budget"), std::string::npos) << message;
    // The 300 items from before plus the two that were paid for. The checks in this test are
    // EXPECTs, so a failed one still lets the last lines put the shared limits back.
    EXPECT_EQ(root_->GetMultiBlocks().size(), before + 302);
    ModSettings::BuildCost = cost;
    ModSettings::FrameMicroseconds = frameTime;
}

TEST_F(ScriptObjectsTest, NestedBuildsStopAtTheCap) {
    // Each build runs the builder again from inside the handler, as a block building its own kind
    // in onPlace does; the depth cap ends it with nil.
    LuaSandbox* lua = Script("");
    int builds = 0;
    // This listens beside the fixture's builder, so one request both builds an item and sends the
    // next request from inside its own dispatch. Heights differ to keep the cells free: the outer
    // call uses y 4, the nested ones 6, 7 and so on.
    Subscription again = EventBus::AddListener("BuildFromMod", [&](const EventArgs&) {
        ++builds;
        std::string m;
        lua->RunText("bm:CreateMultiblock('WoodBlock', bm.Root, {0, " + std::to_string(5 + builds) +
                         ", 0}, {0, 0, 0, 1})",
                     "again", &m);
    });
    EXPECT_TRUE(Lua(lua, "bm:CreateMultiblock('WoodBlock', bm.Root, {0, 4, 0}, {0, 0, 0, 1})"));
    // The outermost request is counted too. The request that goes one level too deep is refused
    // before it is sent, so it reaches no listener and shows up in the log alone.
    EXPECT_EQ(builds, ModSettings::MaxPlaceNesting);
    EXPECT_GE(LogCount("builds nested too deeply"), 1);
}

}  // namespace

namespace {

TEST_F(ScriptObjectsTest, RigidbodyOfTheRoot) {
    GameObject* dynamic = GameObject::Create("Dynamic");
    auto* body = dynamic->AddComponent<Rigidbody>();
    // The body sits on an object of its own and is just assigned to the Root, which is enough for
    // both bm.Root.Rigidbody and bm.MultiBlock.Rigidbody to answer.
    root_->Rigidbody = body;
    LuaSandbox* lua = Script("");
    EXPECT_TRUE(Lua(lua, R"(
local rb = bm.Root.Rigidbody
assert(rb and bm.MultiBlock.Rigidbody)
rb.UseGravity = false rb.Velocity = {1, 2, 3}
assert(rb.UseGravity == false)
rb:AddExplosionForce(10, {0, 0, 0}, 5)
rb:AddExplosionForce(10, {0, 0, 0}, 5, 0, 0)
)"));
    EXPECT_FALSE(body->useGravity());
    EXPECT_FALSE(Lua(lua, "bm.Root.Rigidbody.Mass = 4")) << "read-only";
    EXPECT_FALSE(Lua(lua, "bm.Root.Rigidbody.Velocity = {0/0, 0, 0}"));
    EXPECT_FALSE(Lua(lua, "bm.Root.Rigidbody:AddExplosionForce(1, {0, 0, 0}, 1, 0, 3)")) << "no mode 3";

    // The short forms mean upwards 0 and a continuous force: each push leaves the same velocity on a
    // fresh body of its own.
    std::vector<Vector3> pushed;
    // The blast is one unit to the left of a body at the origin and has a radius of 5, so the push
    // is towards positive x. The chunk reads bm.Root.Rigidbody anew each time, because the Root
    // gets another body in each round.
    for (const char* call : {"rb:AddExplosionForce(10, {-1, 0, 0}, 5)", "rb:AddExplosionForce(10, {-1, 0, 0}, 5, 0)",
                             "rb:AddExplosionForce(10, {-1, 0, 0}, 5, 0, 0)"}) {
        SCOPED_TRACE(call);
        auto* fresh = GameObject::Create("Fresh")->AddComponent<Rigidbody>();
        // With gravity off, the velocity after the step comes from the blast alone.
        fresh->SetUseGravity(false);
        root_->Rigidbody = fresh;
        // This one is fatal, so that pushed[0] is never read below from an empty list.
        ASSERT_TRUE(Lua(lua, std::string("local rb = bm.Root.Rigidbody ") + call));
        // A continuous force becomes velocity over a step, so nothing can be measured before the
        // engine has run one.
        Engine::Step(0.02f);
        pushed.push_back(fresh->velocity());
        Destroy(fresh->gameObject());
    }
    EXPECT_GT(pushed[0].x, 0.0f) << "away from the blast";
    for (const Vector3& v : pushed) EXPECT_LT(Vector3::Distance(v, pushed[0]), 1e-3f);
}

}  // namespace

namespace {

TEST_F(ScriptObjectsTest, DestroyWaitsUntilNoScriptRuns) {
    // The stand-in deletes at once, as the build controller's simple delete does.
    int deletes = 0;
    Subscription del = EventBus::AddListener("OnDeleteFromMod", [&](const EventArgs& e) {
        const auto* a = e.As<ModBlockDeletedEventArgs>();
        // The event names a Root and a cell, not an object, so the item is looked up in the
        // matrix. An empty cell is ignored and does not count as a delete.
        Block* cell = a && a->Root ? a->Root->GetMatrix().Get(a->Point) : nullptr;
        if (!cell || !cell->MultiBlock.get()) return;
        ++deletes;
        // The object is taken from the cell first and the cell is cleared before the object dies,
        // so the matrix is not left pointing at a deleted item.
        GameObject* go = cell->MultiBlock.get()->gameObject();
        a->Root->GetMatrix().Remove(a->Point);
        DestroyImmediate(go);
    });
    // The script deletes its own block in the middle of update and then goes on to another
    // statement. Deleting at once would destroy the sandbox that is still running that statement.
    // The pointer is not used after this line, because the sandbox goes with the block.
    LuaSandbox* lua = Script("function update() bm:Destroy() after = true end");
    (void)lua;
    Engine::Step(1.0f / 60);  // start, update: the delete runs after the call returned
    EXPECT_EQ(deletes, 1);
    EXPECT_FALSE(root_->GetComponentInChildren<SimpleModBlock>(true)) << "the scripted block is gone";
    // With the block gone there is no update left to ask again, and the request already carried
    // out is not repeated.
    Engine::Step(1.0f / 60);
    EXPECT_EQ(deletes, 1);
}

}  // namespace

namespace {

// Signs through SignAPI, kept wrappers, and painting by the table of paintable kinds.
TEST_F(ScriptObjectsTest, SignsAndPaint) {
    // The items stand four cells apart along z, clear of the scripted block at the origin, and the
    // chunk below finds them again by those z values.
    MultiBlock* sign = PutItem(ItemType::Sign, Root::LocalPositionFromPoint({0, 0, -4}));
    MultiBlock* glass = PutItem(ItemType::GlassBlock, Root::LocalPositionFromPoint({0, 0, 4}));
    MultiBlock* cube = PutItem(ItemType::Cube, Root::LocalPositionFromPoint({0, 0, 8}));
    PutItem(ItemType::WoodBlock, Root::LocalPositionFromPoint({0, 0, 12}));
    // This step runs before the paint listeners exist, so anything announced while the items start
    // is not counted.
    Engine::Step(0.02f);
    std::vector<std::string> painted;
    Subscription standard = EventBus::AddListener("StandardPainted", [&](const EventArgs&) { painted.push_back("standard"); });
    Subscription part = EventBus::AddListener("PaintablePainted", [&](const EventArgs&) { painted.push_back("part"); });
    LuaSandbox* lua = Script("");
    // A value below zero marks the time as untouched, so that the check for zero or more
    // afterwards shows that writing to the sign changed it.
    sign->ModificationTime = -1;
    // Comparing a member with itself checks identity: two reads must give the same Lua object, not
    // two equal ones. The painted numbers can be compared with == because 0.5, 0.25 and 1 are
    // exact as floats. Paint on the wood block is ignored without an error, and its GetColor gives
    // black.
    EXPECT_TRUE(Lua(lua, R"(
local function item(z) return bm.Root:GetBlock(0, 0, z).MultiBlock end
local sign, glass, cube, wood = item(-4), item(4), item(8), item(12)
assert(sign.Sign and sign.Sign == sign.Sign, "one kept wrapper")
assert(wood.Sign == nil and glass.Sign == nil)
assert(sign.Transform == sign.Transform)
local s = sign.Sign
s.Text = "Hello"
s.TextColor = {1, 0, 0}
s.BackgroundColor = {0, 0, 1, 0.25}
assert(s.Text == "Hello")
local t, b = s.TextColor, s.BackgroundColor
assert(#t == 3 and t[1] == 1 and t[2] == 0 and t[3] == 0)
assert(b[3] == 1 and b[4] == nil, "alpha is dropped")

assert(glass.IsPaintable and cube.IsPaintable and not wood.IsPaintable and not sign.IsPaintable)
glass:Paint({0, 1, 0})
cube:Paint({0.5, 0.25, 1})
wood:Paint({1, 1, 1})
local g, c, w = glass:GetColor(), cube:GetColor(), wood:GetColor()
assert(g[1] == 0 and g[2] == 1 and g[3] == 0, "glass: main colour")
assert(c[1] == 0.5 and c[2] == 0.25 and c[3] == 1, "cube: secondary colour")
assert(w[1] == 0 and w[2] == 0 and w[3] == 0, "not paintable: black")
)"));
    auto* board = sign->GetComponentInChildren<Sign>(true);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Text, "Hello");
    EXPECT_EQ(board->BackgroundColor, Color(0, 0, 1, 1)) << "a written colour has alpha 1";
    EXPECT_GE(sign->ModificationTime, 0.0f) << "the item's hash was cleared";
    // Three Paint calls give two announcements. Glass comes first and is the standard kind, the
    // cube second and the part kind, and the wood block announces nothing.
    EXPECT_EQ(painted, std::vector<std::string>({"standard", "part"})) << "announced as the paint tool does";
    EXPECT_GE(glass->ModificationTime, 0.0f);
    EXPECT_GE(cube->ModificationTime, 0.0f);

    struct Case {
        const char* name;
        const char* code;
    };
    // The sign is at z -4 and the glass at z 4, so these chunks do reach an item and fail at its
    // member. A Lua string cannot be assigned into, which is what refuses Text.x.
    const Case bad[] = {
        {"host-only item", "bm.MultiBlock:GetMultiBlock()"},
        {"host-only mod block", "bm.MultiBlock:GetSimpleModBlock()"},
        {"sign text is no table", "bm.Root:GetBlock(0, 0, -4).MultiBlock.Sign.Text.x = 1"},
        {"non-finite paint", "bm.Root:GetBlock(0, 0, 4).MultiBlock:Paint({0/0, 0, 0})"},
        {"short colour", "bm.Root:GetBlock(0, 0, -4).MultiBlock.Sign.TextColor = {1, 0}"},
        {"unknown sign member", "bm.Root:GetBlock(0, 0, -4).MultiBlock.Sign.Font = 'x'"},
    };
    for (const Case& c : bad) EXPECT_FALSE(Lua(lua, c.code)) << c.name;
}

}  // namespace

namespace {

// A scripted block placed by the player's placement tool from its inventory entry: initialised with
// its script, put on the Root, then onPlace, then start.
TEST_F(ScriptObjectsTest, PlacedFromTheInventoryRunsOnPlaceOnItsRootBeforeStart) {
    MultiBlock* base = PutItem(ItemType::WoodBlock, Root::LocalPositionFromPoint({0, 0, 0}));
    WriteMod("placed", R"([{"uuid": "p", "name": "Placed", "mesh": "cube.obj", "script": "p.lua",
        "connections": [{"type": "signalSender"}]}])");
    // The script adds a word to one stored string at each stage, so the order can be read from the
    // block's data afterwards. rooted is true just when bm.Root exists and the base block can be
    // found through it, which needs the new block to be on the same Root as the base.
    Write(modsFolder() / "placed" / "p.lua", R"(
bm:SetString("order", bm:GetString("order", "") .. "top,")
function onPlace()
  bm:SetString("order", bm:GetString("order", "") .. "onPlace,")
  bm:SetBool("rooted", bm.Root ~= nil and bm.Root:GetBlock(0, 0, 0) ~= nil)
end
function start() bm:SetString("order", bm:GetString("order", "") .. "start,") end
)");
    ModsLoader::LoadMods(inventory_, false);
    Engine::Step(0.02f);

    Transform* camera = GameObject::Create("Camera")->transform();
    // A quarter unit above the block's centre is its top face. The camera hangs one unit above
    // that and looks straight down, with forward as the up hint because a hint parallel to the
    // view direction would leave the roll undefined.
    const Vector3 top = base->Blocks[0]->transform()->position() + Vector3::up * 0.25f;
    camera->SetPositionAndRotation(top + Vector3::up, Quaternion::LookRotation(Vector3::down, Vector3::forward));
    GameObject* ghost = GameObject::Create("SimpleModBlockPreview");
    ghost->AddComponent<Preview>();
    // The ghost starts hidden, so finding it active later means that the tool found a place for
    // it.
    ghost->SetActive(false);
    BlockPlacementTool tool;
    tool.PreviewObject = ghost;
    tool.TemplatePath = "Mods/SimpleModBlockPrefab";
    tool.IsModBlock = true;
    tool.PreviewControl = std::make_unique<PlacementPreview>(camera, ghost, Physics::DefaultRaycastLayers);
    tool.Enter("p");
    // The tool is a plain local object, so its FixedTick is called by hand, after the engine has
    // had some steps with the ghost and the camera in the scene. Use comes after that tick, once
    // the ghost has a place.
    for (int i = 0; i < 10; ++i) Engine::Step(0.02f);
    tool.FixedTick();
    ASSERT_TRUE(ghost->activeSelf()) << "the ghost stands on the block";
    tool.Use();
    Engine::Step(0.02f);

    SimpleModBlock* placed = nullptr;
    // Inactive children are searched too, and the UUID tells the new block from others on the
    // Root.
    for (SimpleModBlock* m : root_->gameObject()->GetComponentsInChildren<SimpleModBlock>(true))
        if (m->UUID == "p") placed = m;
    ASSERT_NE(placed, nullptr) << "placed on the block's Root";
    EXPECT_EQ(placed->ModName, "Placed") << "initialised from its description";
    // The missing word would show as a text difference here: operator[] adds an empty string when
    // the key is absent and does not throw.
    EXPECT_EQ(placed->DataString["order"], "top,onPlace,start,");
    EXPECT_TRUE(placed->DataBoolean["rooted"]) << "onPlace runs once the block stands on its Root";
    EXPECT_EQ(placed->GetComponent<MultiBlock>()->GetConnections().size(), 1u) << "its point was made";
}

}  // namespace

namespace {

// A mod block whose script drives its sender lights a lamp cell linked to it.
TEST_F(ScriptObjectsTest, AScriptLightsALampThroughALink) {
    GameObject::Create("Connections")->AddComponent<ConnectionsManager>();
    ConnectionRules rules;
    ConnectionRules::SetInstance(&rules);
    MultiBlock* lampItem = PutItem(ItemType::Pixel, Root::LocalPositionFromPoint({0, 0, 4}));
    WriteMod("blink", R"([{"uuid": "k", "name": "Blinker", "mesh": "cube.obj", "script": "k.lua",
        "connections": [{"type": "signalSender", "connectionsLimit": 1}]}])");
    // canConnect accepts partners named Pixel, so the link below also depends on the script's
    // answer. The output is driven from start, which has not run when the link is made.
    Write(modsFolder() / "blink" / "k.lua", R"(
function canConnect(name, own, other, second) return name == "Pixel" end
function start() bm:SetConnectionOutput(true, 1) end
)");
    ModsLoader::LoadMods(inventory_, false);
    GameObject* go = Instantiate(ItemTemplates::PathOf(ItemType::SimpleModBlock), root_->transform());
    auto* item = go->GetComponent<MultiBlock>();
    // The same order as in Script: on the Root first, then the UUID, then Init, which makes the
    // connection points checked below.
    item->SetRoot(root_);
    ASSERT_TRUE(root_->Put(*item, false));
    auto* block = go->GetComponent<SimpleModBlock>();
    block->UUID = "k";
    block->Init();
    ASSERT_EQ(item->GetConnections().size(), 1u);
    std::vector<Connection*> lampPoints = lampItem->GetConnections();
    ASSERT_FALSE(lampPoints.empty());
    // Index 0 is valid in both lists because their sizes were checked just above. The script's
    // point is the sending end, so it is passed first.
    Connection& out = *item->GetConnections()[0];
    Connection& in = *lampPoints[0];
    ASSERT_TRUE(rules.CanConnect(out, in));
    rules.Connect(out, in);
    auto* lamp = lampItem->GetComponentInChildren<Pixel>(true);
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->IsOn());
    // start runs in these steps, after the link exists. The extra steps leave time for the signal
    // to pass from the sender to the lamp.
    for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
    ASSERT_NE(out.GetComponent<SignalSender>(), nullptr);
    EXPECT_TRUE(out.GetComponent<SignalSender>()->IsOn()) << "the script's start set its output";
    EXPECT_TRUE(lamp->IsOn()) << "the script's start drove the link";
    // rules is a local object, so the shared instance must let go of it before the test returns.
    ConnectionRules::SetInstance(nullptr);
}

}  // namespace
