// A mod folder's "info.json" as the loader takes it at every start (file, size check, reader,
// registry). A refused file registers nothing; an accepted one registers each block once, all of them
// sharing the one record of their mod, within the caps on blocks and connection points.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "FuzzCheck.h"
#include "core/inventory/InventoryItemList.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "mods/ModBlocksManager.h"
#include "mods/ModJsonReader.h"
#include "mods/ModsLoader.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Debug::SetStderrEnabled(false);
    static const fs::path root = fs::temp_directory_path() / ("brickmor-fuzz-mod-info-" + std::to_string(getpid()));
    fs::create_directories(root / "mods" / "m");
    std::ofstream(root / "mods" / "m" / "info.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Application::SetPersistentDataPath(root.string());

    Engine::Reset();
    auto* registry = GameObject::Create("ModBlocksManager")->AddComponent<ModBlocksManager>();
    InventoryItemList inventory;
    ModsLoader::LoadMods(inventory, false);

    const auto parsed = ParseModInfoJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) {
        FUZZ_CHECK(registry->SimpleModBlocks.empty() && registry->ModInfos.empty() && inventory.Items().empty());
    } else {
        FUZZ_CHECK(parsed->simpleblocks.size() <= kMaxModBlocks);
        FUZZ_CHECK(inventory.Items().size() == parsed->simpleblocks.size());
        std::set<std::string> uuids;
        for (const auto& block : parsed->simpleblocks) {
            uuids.insert(block.uuid);
            if (block.connections) FUZZ_CHECK(block.connections->size() <= kMaxBlockConnections);
        }
        FUZZ_CHECK(registry->SimpleModBlocks.size() == uuids.size() && registry->ModInfos.size() == uuids.size());
        const ModInfoJson* shared = uuids.empty() ? nullptr : registry->GetModInfo(*uuids.begin());
        for (const auto& uuid : uuids) {
            FUZZ_CHECK(registry->GetModInfo(uuid) == shared);
            FUZZ_CHECK(registry->GetSimpleBlockModJson(uuid) != nullptr);
        }
        if (shared) FUZZ_CHECK(shared->_dirname == "m" && shared->simpleblocks.size() == parsed->simpleblocks.size());
    }
    Engine::Reset();
    return 0;
}
