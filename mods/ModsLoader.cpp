/*
 * Brings mods from disk into the build scene. LoadMods walks the mod folders, parses each
 * info.json and writes the blocks to the registry and the inventory under the same uuid. LoadTools
 * prepares the cache folder and runs LoadTool for three fixed names; LoadTool unpacks an archive
 * if needed, builds the model, hangs it on the slot and then dresses its materials. Names read
 * from the json files are resolved against their own folder before use. IsModInstalled and
 * DeleteMod work on a single folder name and refuse "tools", which holds the tool archives.
 */
#include "mods/ModsLoader.h"

#include <filesystem>

#include "app/services/ItemInfo.h"
#include "core/inventory/InventoryItemList.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "mods/ModBlocksManager.h"
#include "mods/ModFiles.h"
#include "mods/ModJsonReader.h"
#include "mods/ObjModelImporter.h"
#include "saves/catalog/MapArchive.h"

namespace fs = std::filesystem;

namespace {

// The icon's path inside the folder, or empty (the missing-picture icon) for a name leading out.
std::string IconPath(const fs::path& folder, const std::string& name) {
    // Existence is not checked here, unlike in ExistingFile: a name that stays inside the folder
    // is returned even when no such file is there.
    const auto p = ModFiles::Resolve(folder, name);
    return p ? p->string() : std::string();
}

std::string ExistingFile(const fs::path& folder, const std::string& name) {
    // An empty name is answered first, because resolved against the folder it would name no
    // particular file. The callers read an empty result as "this part is absent".
    if (name.empty()) return {};
    const auto p = ModFiles::Resolve(folder, name);
    return p && Files::IsFile(*p) ? p->string() : std::string();
}

// The checked map-archive install: unpacked into a fresh folder and renamed into place, so a failed
// unpack leaves no half folder that would never be refreshed.
void Unpack(const fs::path& archive, const fs::path& target) {
    std::string error;
    const bool ok = MapArchive::Install(archive, target, &error);
    Debug::Log(ok ? "decompress: 0" : "decompress: failed");
    if (!ok) Debug::LogError("tool mod " + archive.filename().string() + " not unpacked: " + error);
}

}  // namespace

void ModsLoader::LoadMods(InventoryItemList& inventory, bool online) {
    // Blocks are useless without the registry that their uuid is looked up in, so nothing is
    // listed in the inventory when there is none.
    ModBlocksManager* registry = ModBlocksManager::Instance();
    if (!registry) {
        Debug::LogError("mods: no mod block registry in this scene");
        return;
    }
    const fs::path folder = ModFiles::ModsFolder();
    if (!Files::IsDirectory(folder)) {
        Debug::Log("no mods folder, creating folder");
        Files::CreateDirectories(folder);
    }
    const auto entries = Files::List(folder);
    if (!entries) return;
    for (const auto& entry : *entries) {
        // "tools" sits beside the mod folders but holds the zip files LoadTool reads, so it is not
        // treated as a mod. Loose files are passed over too.
        if (!entry.isDirectory || entry.name == "tools") continue;
        const fs::path infoPath = entry.path / "info.json";
        if (!Files::IsFile(infoPath)) {
            Debug::Log("no info.json found in " + infoPath.string());
            continue;
        }
        std::string error;
        const auto text = ReadModJsonFile(infoPath, &error);
        // Reading and parsing share one error string, so the log line below names whichever step
        // failed. Only this mod is skipped; the loop goes on with the next folder.
        auto parsed = text ? ParseModInfoJson(*text, &error) : std::nullopt;
        if (!parsed) {
            Debug::LogError("mod " + entry.name + " skipped: info.json unreadable: " + error);
            continue;
        }
        // The folder name comes from the disk, not from the json. The hooks later resolve models,
        // textures and icons through it, so it must be set before the record becomes const and
        // shared.
        parsed->_dirname = entry.name;
        // One record for all of the mod's blocks.
        const auto mod = std::make_shared<const ModInfoJson>(std::move(*parsed));
        for (const SimpleBlockModJson& block : mod->simpleblocks) {
            // With online true, a block with an empty script but with connections is left out,
            // while a plain block of the same mod still loads. Offline both load.
            if (online && (!block.script.empty() || block.connections)) continue;
            // The two maps are written together so that a uuid finds its block and its mod alike.
            // If two mods use one uuid, the later one in the listing replaces both entries.
            registry->SimpleModBlocks[block.uuid] = block;
            registry->ModInfos[block.uuid] = mod;
            ItemInfo item;
            item.ItemType = block.IsWheel() ? ItemType::WheelModBlock : ItemType::SimpleModBlock;
            item.Title = block.name;
            item.Description = block.description;
            // The icon is optional: none named, none looked for.
            if (!block.icon.empty()) item.Icon = IconPath(folder / entry.name, block.icon);
            // A mod named "Cars" with version "1.2" gives "MOD: Cars version: 1.2".
            item.Credit = "MOD: " + mod->name + " version: " + mod->version;
            item.IsMod = true;
            // The uuid is the link from the inventory item back to the registry entries written
            // above.
            item.ItemData = block.uuid;
            inventory.AddUnique(std::move(item));
        }
    }
}

void ModsLoader::LoadTools(const ToolSlot& connectionTool, const ToolSlot& hammer, const ToolSlot& gravityTool) {
    const fs::path cache = ModFiles::ToolsCacheFolder();
    if (!Files::IsDirectory(cache)) {
        Debug::Log("no mods tools cache folder, creating folder");
        Files::CreateDirectories(cache);
    }
    ModBlocksManager* registry = ModBlocksManager::Instance();
    // A missing registry leaves the base materials null; ReadModel then builds on a new "Standard"
    // material, so the tools still get their models.
    const std::shared_ptr<Material> standard = registry ? registry->StandardMaterial : nullptr;
    LoadTool("connectiontool", registry ? registry->ToolAlwaysVisibleMaterial : nullptr, connectionTool);
    LoadTool("hammertool", standard, hammer);
    LoadTool("gravitytool", standard, gravityTool);
}

void ModsLoader::LoadTool(const std::string& name, const std::shared_ptr<Material>& baseMaterial,
                          const ToolSlot& slot) {
    const fs::path cache = ModFiles::ToolsCacheFolder();
    const fs::path folder = cache / name;
    const fs::path archive = ModFiles::ModsFolder() / "tools" / (name + ".zip");
    // Unpacking happens only while the folder does not exist. An unpacked folder is used as it is,
    // even when the archive has gone.
    if (!Files::IsDirectory(folder) && Files::IsFile(archive)) Unpack(archive, folder);
    const fs::path toolJson = folder / "tool.json";
    // A tool without an archive or a tool.json is a normal case: it keeps its default model, and
    // nothing is logged.
    if (!Files::IsDirectory(folder) || !Files::IsFile(toolJson)) return;

    std::string error;
    const auto text = ReadModJsonFile(toolJson, &error);
    const auto tool = text ? ParseToolJson(*text, &error) : std::nullopt;
    if (!tool) {
        Debug::LogError("tool mod " + name + " skipped: tool.json unreadable: " + error);
        return;
    }
    const std::string meshPath = ExistingFile(folder, tool->mesh);
    // ReadModel creates the objects in the scene at once, so from here on each early return has to
    // destroy the model or leave it placed.
    GameObject* model = meshPath.empty() ? nullptr : ObjModelImporter::ReadModel(meshPath, baseMaterial, &error);
    if (!model) {
        Debug::LogError("tool mod " + name + " skipped: model unreadable: " + (meshPath.empty() ? tool->mesh : error));
        return;
    }
    if (!slot.parent) {
        // No hand in this scene to hold the model: it would stand loose in the world.
        DestroyImmediate(model);
        Debug::Log("tool mod " + name + ": no tool model in this scene");
        return;
    }
    // The item is optional. Title and description keep their old text when the json leaves them
    // empty, while icon, credit and credit link are replaced.
    if (ItemInfo* item = slot.item) {
        item->Icon = IconPath(folder, tool->icon);
        item->IsMod = true;
        if (!tool->name.empty()) item->Title = tool->name;
        if (!tool->description.empty()) item->Description = tool->description;
        item->Credit = "by " + tool->author + " ver: " + tool->version;
        item->CreditLink = std::string();
    }
    // The default model is hidden only now, when the replacement is known to be built and has a
    // parent; the earlier returns leave it showing.
    if (slot.defaultModel) slot.defaultModel->SetActive(false);
    // Parenting comes first because the position, rotation and scale set next are meant relative
    // to the new parent.
    model->transform()->SetParent(slot.parent, false);
    model->transform()->SetLocalPosition(Vector3::zero);
    model->transform()->SetLocalRotation(Quaternion::identity);
    model->transform()->SetLocalScale(Vector3::one * tool->scale);

    std::vector<std::shared_ptr<Material>> materials;
    // Collects materials from inactive children too. ReadModel made a separate material for each
    // entry, so the changes below stay on this model and do not reach the shared base material.
    for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(true))
        for (const auto& m : r->sharedMaterials())
            if (m) materials.push_back(m);
    ModBlocksManager* registry = ModBlocksManager::Instance();
    // Textures are loaded through the registry. Without one the model stays in place with the
    // materials it has.
    if (!registry) return;
    if (const std::string dif = ExistingFile(folder, tool->diffuse); !dif.empty()) {
        const auto t = registry->LoadTexture(dif, false);
        for (const auto& m : materials) m->SetMainTexture(t);
    }
    // The list grows from step to step: with both maps present the metallic step passes
    // "_NORMALMAP" and "_METALLICGLOSSMAP" together, so the normal map's keyword is not lost.
    std::vector<std::string> keywords;
    if (const std::string nor = ExistingFile(folder, tool->normal); !nor.empty()) {
        // The keyword is added only once the texture has really loaded; a failed load leaves the
        // materials without a normal map.
        if (const auto t = registry->LoadNormTexture(nor)) {
            keywords.push_back("_NORMALMAP");
            for (const auto& m : materials) {
                m->SetTexture("_BumpMap", t);
                m->SetShaderKeywords(keywords);
            }
        }
    }
    if (!tool->metallic.empty()) {
        if (const std::string met = ExistingFile(folder, tool->metallic); !met.empty()) {
            const auto t = registry->LoadTexture(met, false);
            keywords.push_back("_METALLICGLOSSMAP");
            for (const auto& m : materials) {
                m->SetTexture("_MetallicGlossMap", t);
                m->SetFloat("_Glossiness", tool->smoothness);
                m->SetShaderKeywords(keywords);
            }
        }
    } else {
        // With no metallic map named, smoothness is still applied, and the keyword list holds at
        // most the normal map's entry.
        for (const auto& m : materials) {
            m->SetFloat("_Glossiness", tool->smoothness);
            m->SetShaderKeywords(keywords);
        }
    }
}

bool ModsLoader::IsModInstalled(std::string_view folderName) {
    const auto folder = ModFiles::ModFolder(folderName);
    // The name must resolve to a mod folder, must not be the reserved "tools", and must exist as a
    // directory.
    return folder && folderName != "tools" && Files::IsDirectory(*folder);
}

bool ModsLoader::DeleteMod(std::string_view folderName) {
    const auto folder = ModFiles::ModFolder(folderName);
    if (!folder || folderName == "tools") return false;
    // A link named like a mod is removed itself, never followed.
    std::error_code ec;
    // Removing the link leaves the directory it points to untouched; a recursive delete is kept
    // for real folders.
    if (fs::is_symlink(*folder, ec)) return fs::remove(*folder, ec);
    return Files::DeleteRecursive(*folder);
}
