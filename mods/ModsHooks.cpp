#include "mods/ModsHooks.h"

#include "blocks/mods/ModBlockHooks.h"
#include "blocks/mods/SimpleModBlock.h"
#include "core/EventBus.h"
#include "core/events/LuaConsoleMessageArgs.h"
#include "engine/platform/Files.h"
#include "engine/scene/GameObject.h"
#include "mods/LuaScriptHolder.h"
#include "mods/ModBlocksManager.h"
#include "mods/ModFiles.h"

namespace {

std::string ModFile(const ModInfoJson& mod, const std::string& file) {
    const auto p = ModFiles::ResolveInMod(mod._dirname, file);
    return p && Files::IsFile(*p) ? p->string() : std::string();
}

}  // namespace

void ModsHooks::Install() {
    ModBlockHooks::FindBlock = [](const std::string& uuid) -> const SimpleBlockModJson* {
        const ModBlocksManager* r = ModBlocksManager::Instance();
        return r ? r->GetSimpleBlockModJson(uuid) : nullptr;
    };
    ModBlockHooks::FindModInfo = [](const std::string& uuid) -> const ModInfoJson* {
        const ModBlocksManager* r = ModBlocksManager::Instance();
        return r ? r->GetModInfo(uuid) : nullptr;
    };
    ModBlockHooks::InstantiateModel = [](const ModInfoJson& mod, const std::string& file, float scale) -> GameObject* {
        ModBlocksManager* r = ModBlocksManager::Instance();
        const std::string path = ModFile(mod, file);
        return r && !path.empty() ? r->InstantiateModelByPath(path, scale) : nullptr;
    };
    ModBlockHooks::LoadTexture = [](const ModInfoJson& mod, const std::string& file) -> std::shared_ptr<Texture2D> {
        ModBlocksManager* r = ModBlocksManager::Instance();
        const std::string path = ModFile(mod, file);
        return r && !path.empty() ? r->LoadTexture(path, false) : nullptr;
    };
    ModBlockHooks::LoadNormTexture = [](const ModInfoJson& mod, const std::string& file) -> std::shared_ptr<Texture2D> {
        ModBlocksManager* r = ModBlocksManager::Instance();
        const std::string path = ModFile(mod, file);
        return r && !path.empty() ? r->LoadNormTexture(path) : nullptr;
    };
    ModBlockHooks::AttachScript = [](SimpleModBlock& block, const std::string& script,
                                     const ModInfoJson& mod) -> IModScriptHost* {
        auto* holder = block.gameObject()->AddComponent<LuaScriptHolder>();
        holder->LoadScript(script, mod);
        return holder;
    };
    ModBlockHooks::ConsoleMessage = [](const std::string& line) {
        LuaConsoleMessageArgs args;
        args.Message = line;
        EventBus::DispatchEvent("OnLuaConsoleMessage", args);
    };
}
