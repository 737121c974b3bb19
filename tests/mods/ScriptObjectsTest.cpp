#include <gtest/gtest.h>

#include "blocks/mods/IModScriptHost.h"
#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/Root.h"
#include "core/events/BuildFromModEventArgs.h"
#include "core/events/ModBlockDeletedEventArgs.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "core/events/RootEventArgs.h"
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
    void SetUp() override {
        ModScene::SetUp();
        GameObject::Create("MultiblocksManager")->AddComponent<MultiblocksManager>();
        GameObject::Create("RootsManager")->AddComponent<RootsManager>();
        GameObject* rootObject = GameObject::Create("Root");
        root_ = rootObject->AddComponent<Root>();
        RootEventArgs r;
        r.Root = root_;
        EventBus::DispatchEvent("RegisterRoot", r);
        build_ = EventBus::AddListener("BuildFromMod", [this](const EventArgs& e) {
            const auto* a = e.As<BuildFromModEventArgs>();
            if (!a || a->ItemType != ItemType::WoodBlock) {
                Debug::LogWarning("WARNING! nothing was built");
                return;
            }
            MultiBlock* item = PutItem(ItemType::WoodBlock, a->RelativePosition);
            item->GUID = *Guid::Parse(a->MultiblockGuid);
            MultiBlockRefEventArgs m;
            m.MultiBlock = item;
            EventBus::DispatchEvent("RegisterMultiblock", m);
        });
    }

    MultiBlock* PutItem(ItemType type, const Vector3& at) {
        GameObject* go = Instantiate(ItemTemplates::PathOf(type), root_->transform());
        go->transform()->SetLocalPosition(at);
        auto* item = go->GetComponent<MultiBlock>();
        item->SetRoot(root_);
        EXPECT_TRUE(root_->Put(*item, false));
        return item;
    }

    LuaSandbox* Script(const std::string& script) {
        WriteMod("obj", R"([{"uuid": "s", "name": "S", "script": "s.lua"}])");
        Write(modsFolder() / "obj" / "s.lua", script);
        ModsLoader::LoadMods(inventory_, false);
        GameObject* go = Instantiate(ItemTemplates::PathOf(ItemType::SimpleModBlock), root_->transform());
        auto* item = go->GetComponent<MultiBlock>();
        item->SetRoot(root_);
        EXPECT_TRUE(root_->Put(*item, false));
        auto* block = go->GetComponent<SimpleModBlock>();
        block->UUID = "s";
        block->Init();
        return go->GetComponent<LuaScriptHolder>()->Sandbox();
    }

    ::testing::AssertionResult Lua(LuaSandbox* lua, const std::string& code) {
        std::string message;
        if (lua->RunText(code, "t", &message) == LuaSandbox::Status::Ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << message;
    }

    Root* root_ = nullptr;
    Subscription build_;
};

TEST_F(ScriptObjectsTest, PointsBlocksAndRotations) {
    PutItem(ItemType::WoodBlock, {0, 0, -0.5f});
    LuaSandbox* lua = Script("");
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
    EXPECT_TRUE(Lua(lua, "held = bm.Root:GetBlock(0, 0, -1).MultiBlock"));
    DestroyImmediate(wood->gameObject());
    EXPECT_FALSE(Lua(lua, "local t = held.Type"));
}

TEST_F(ScriptObjectsTest, CreateMultiblockReturnsWhatWasBuilt) {
    LuaSandbox* lua = Script("");
    EXPECT_TRUE(Lua(lua, R"(
local guid = bm:CreateMultiblock("WoodBlock", bm.Root, {0, 0, 2}, {0, 0, 0, 1})
assert(guid, "no guid")
local item = bm:FindMultiBlock(guid)
assert(item and item.Type == "WoodBlock" and item.GUID == guid)
assert(bm:CreateMultiblock("NoSuchKind", bm.Root, {0, 0, 3}, {0, 0, 0, 1}) == nil)
assert(bm:CreateMultiblock("Engine", bm.Root, {0, 0, 3}, {0, 0, 0, 1}) == nil, "nothing was built: nil")
assert(bm:CreateMultiblock("WoodBlock", nil, {0, 0, 3}, {0, 0, 0, 1}) == nil)
)"));
    EXPECT_EQ(LogCount("itemType NoSuchKind not found"), 1);
}

TEST_F(ScriptObjectsTest, NestedBuildsStopAtTheCap) {
    // Each build runs the builder again from inside the handler, as a block building its own kind
    // in onPlace does; the depth cap ends it with nil.
    LuaSandbox* lua = Script("");
    int builds = 0;
    Subscription again = EventBus::AddListener("BuildFromMod", [&](const EventArgs&) {
        ++builds;
        std::string m;
        lua->RunText("bm:CreateMultiblock('WoodBlock', bm.Root, {0, " + std::to_string(5 + builds) +
                         ", 0}, {0, 0, 0, 1})",
                     "again", &m);
    });
    EXPECT_TRUE(Lua(lua, "bm:CreateMultiblock('WoodBlock', bm.Root, {0, 4, 0}, {0, 0, 0, 1})"));
    EXPECT_EQ(builds, ModSettings::MaxPlaceNesting);
    EXPECT_GE(LogCount("builds nested too deeply"), 1);
}

}  // namespace

namespace {

TEST_F(ScriptObjectsTest, RigidbodyOfTheRoot) {
    GameObject* dynamic = GameObject::Create("Dynamic");
    auto* body = dynamic->AddComponent<Rigidbody>();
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
}

}  // namespace

namespace {

TEST_F(ScriptObjectsTest, DestroyWaitsUntilNoScriptRuns) {
    // The stand-in deletes at once, as the build controller's simple delete does.
    int deletes = 0;
    Subscription del = EventBus::AddListener("OnDeleteFromMod", [&](const EventArgs& e) {
        const auto* a = e.As<ModBlockDeletedEventArgs>();
        Block* cell = a && a->Root ? a->Root->GetMatrix().Get(a->Point) : nullptr;
        if (!cell || !cell->MultiBlock.get()) return;
        ++deletes;
        GameObject* go = cell->MultiBlock.get()->gameObject();
        a->Root->GetMatrix().Remove(a->Point);
        DestroyImmediate(go);
    });
    LuaSandbox* lua = Script("function update() bm:Destroy() after = true end");
    (void)lua;
    Engine::Step(1.0f / 60);  // start, update: the delete runs after the call returned
    EXPECT_EQ(deletes, 1);
    EXPECT_FALSE(root_->GetComponentInChildren<SimpleModBlock>(true)) << "the scripted block is gone";
    Engine::Step(1.0f / 60);
    EXPECT_EQ(deletes, 1);
}

}  // namespace
