/*
 * Sends a scripted mod block through a save and back into an emptied engine. A block is placed on
 * a ground root and its script changes data and looks; the ground is serialized, the engine reset,
 * the mod loaded again and the level restored. The save record is checked first, then the restored
 * block, and last what the script saw while it loaded.
 */
#include <gtest/gtest.h>

#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "engine/scene/Transform.h"
#include "ModScene.h"
#include "mods/LuaScriptHolder.h"
#include "saves/RootSerializer.h"
#include "saves/restore/LevelRestorer.h"
#include "tests/saves/restore/TemplateSaveTrip.h"

namespace {

class ModBlockSaveTrip : public ModScene {
protected:
    Root* Ground() { return restore_test::TerrainRoot(); }
};

TEST_F(ModBlockSaveTrip, DataAndLooksAreBackBeforeTheScriptRuns) {
    WriteMod("keep", R"([{"uuid": "k", "name": "Keeper", "mesh": "cube.obj", "scale": 1, "script": "s.lua"}])");
    Write(modsFolder() / "keep" / "other.obj", kCube);
    // The first line runs as the script loads, onPlace only when it is called. With no stored
    // count seenAtLoad is -1, so it can be 3 after the restore only if the data was put back
    // before the script ran.
    Write(modsFolder() / "keep" / "s.lua", R"(
seenAtLoad = bm:GetInt("count", -1)
function onPlace()
  bm:SetInt("count", 3) bm:SetString("name", "x") bm:SetBool("on", true) bm:SetFloat("f", 1.5)
  bm:SetVector3("v", {1, 2, 3})
  bm.Mesh = "other.obj" bm.DifTexture = "d.png" bm.Scale = 3
end
)");
    ModsLoader::LoadMods(inventory_, false);
    Root* ground = Ground();
    GameObject* go = Instantiate(ItemTemplates::PathOf(ItemType::SimpleModBlock), ground->transform());
    ASSERT_TRUE(go);
    auto* item = go->GetComponent<MultiBlock>();
    item->SetRoot(ground);
    ASSERT_TRUE(ground->Put(*item, false));
    auto* block = go->GetComponent<SimpleModBlock>();
    block->UUID = "k";
    block->Init();
    block->ScriptHost()->OnPlace();
    Engine::Step(0.02f);

    LevelSave save;
    save.Version = 5;
    ASSERT_TRUE(restore_test::SerializeGround(*ground, save));
    ASSERT_EQ(save.GroundRoot->Multiblocks.size(), 1u);
    const auto& record = save.GroundRoot->Multiblocks[0].SimpleModBlock;
    ASSERT_TRUE(record);
    EXPECT_EQ(record->mesh, "other.obj");
    EXPECT_EQ(record->dif, "d.png");
    EXPECT_EQ(record->scale, 3.0f);
    ASSERT_TRUE(record->dataInt);
    EXPECT_EQ(record->dataInt->size(), 1u);

    // The scene is emptied here, so what SetUp registered is made again. The fixture's registry()
    // still refers to the earlier object and must not be used from here on.
    Engine::Reset();
    BlockDevices::RegisterAll();
    ItemTemplates::RegisterAll();
    auto* registry = GameObject::Create("ModBlocksManager")->AddComponent<ModBlocksManager>();
    registry->StandardMaterial = std::make_shared<Material>();
    ModsLoader::LoadMods(inventory_, false);
    Root* restored = Ground();
    ASSERT_TRUE(restore_test::RestoreLevel(save, *restored));

    SimpleModBlock* back = restored->GetComponentInChildren<SimpleModBlock>(true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->DataInt.at("count"), 3);
    EXPECT_EQ(back->DataString.at("name"), "x");
    EXPECT_TRUE(back->DataBoolean.at("on"));
    EXPECT_EQ(back->DataFloat.at("f"), 1.5f);
    EXPECT_EQ(back->DataVector3.at("v"), Vector3(1, 2, 3));
    EXPECT_EQ(back->MeshPath(), "other.obj");
    EXPECT_EQ(back->MeshScale(), 3.0f);
    ASSERT_TRUE(back->Mesh.get());
    // A cube with corners at -1 and 1 is 2 units wide, so a local scale of 1.5 makes it the 3
    // units the script set.
    EXPECT_EQ(back->Mesh.get()->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    auto* holder = back->GetComponent<LuaScriptHolder>();
    ASSERT_EQ(back->GetComponents<LuaScriptHolder>().size(), 1u) << "one script host";
    std::string message;
    // Runs in the block's own sandbox, where the script's global is still set; a failed assert
    // puts the value it saw into the message.
    EXPECT_EQ(holder->Sandbox()->RunText("assert(seenAtLoad == 3, tostring(seenAtLoad))", "c", &message),
              LuaSandbox::Status::Ok)
        << message;
}

}  // namespace
