/*
 * Gives mod tests an engine scene on top of the temporary data folder. SetUp resets the engine and
 * registers devices, item templates, the mod registry and the hooks. A test then writes a mod with
 * WriteMod, loads it into inventory_ and may create its block with Place.
 */
#pragma once

#include <btBulletDynamicsCommon.h>

#include <string>

#include "blocks/BlockDevices.h"
#include "blocks/mods/IModScriptHost.h"
#include "blocks/mods/SimpleModBlock.h"
#include "core/inventory/InventoryItemList.h"
#include "core/templates/ItemTemplates.h"
#include "engine/render/Material.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "ModTestFiles.h"
#include "mods/ModBlocksManager.h"
#include "mods/ModFiles.h"
#include "mods/ModsHooks.h"
#include "mods/ModsLoader.h"

// A scene with the mod registry and hooks, and helpers that write fixture mods.
class ModScene : public ModTestFolder {
protected:
    void SetUp() override {
        // The base goes first, so the data path already points at the test's folder when the
        // engine side is built.
        ModTestFolder::SetUp();
        Engine::Reset();
        BlockDevices::RegisterAll();
        ItemTemplates::RegisterAll();
        registry_ = GameObject::Create("ModBlocksManager")->AddComponent<ModBlocksManager>();
        registry_->StandardMaterial = std::make_shared<Material>();
        registry_->PreviewMaterial = std::make_shared<Material>();
        ModsHooks::Install();
    }
    void TearDown() override {
        // The scene is torn down before the base deletes the files and restores the data path.
        Engine::Reset();
        ModTestFolder::TearDown();
    }

    ModBlocksManager& registry() { return *registry_; }

    // OBJ text with 8 corners at -1 and 1 and 6 four-sided faces, so the cube is 2 units wide. OBJ
    // counts vertices from 1.
    static constexpr const char* kCube =
        "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
        "f 1 2 3 4\nf 5 8 7 6\nf 1 5 6 2\nf 2 6 7 3\nf 3 7 8 4\nf 5 1 4 8\n";

    // mods/<folder>/info.json with `blocks` (a JSON list text) and a cube mesh.
    void WriteMod(const std::string& folder, const std::string& blocks, const std::string& name = "Test Mod",
                  const std::string& version = "1.2") {
        // The member names mix their case on purpose for the reader, which ignores it. The
        // arguments are pasted in unescaped, so they must already be valid inside JSON.
        Write(modsFolder() / folder / "info.json",
              "{\"Name\": \"" + name + "\", \"VERSION\": \"" + version + "\", \"author\": \"Ann\", \"simpleblocks\": " +
                  blocks + "}");
        Write(modsFolder() / folder / "cube.obj", kCube);
    }

    // A placed mod block of `uuid`, initialised as the builder does.
    SimpleModBlock* Place(const std::string& uuid, bool placed = true) {
        GameObject* go = Instantiate(ItemTemplates::PathOf(ItemType::SimpleModBlock));
        if (!go) return nullptr;
        auto* block = go->GetComponent<SimpleModBlock>();
        // The UUID must be set before Init, which has nothing else here to tell it which mod block
        // this is.
        block->UUID = uuid;
        block->Init();
        if (placed)
            if (IModScriptHost* host = block->ScriptHost()) host->OnPlace();
        return block;
    }

    InventoryItemList inventory_;

private:
    // Not owned: the component belongs to its GameObject in the scene, so the pointer is of no use
    // after an Engine::Reset.
    ModBlocksManager* registry_ = nullptr;
};
