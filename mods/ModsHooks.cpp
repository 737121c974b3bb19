/*
 * Fills the function slots that block, build and tool code call, so that code reaches the mods
 * without including them. Install assigns the slots; the lambdas capture nothing and ask for
 * ModBlocksManager::Instance() on each call, so a registry that appears or goes away later is
 * picked up. Without a registry the lookups answer null. File names from a mod pass through
 * ModFiles before anything is loaded, and script and button hooks work through the LuaScriptHolder
 * on the block's object.
 */
#include "mods/ModsHooks.h"

#include "blocks/mods/ModBlockHooks.h"
#include "blocks/mods/SimpleModBlock.h"
#include "core/EventBus.h"
#include "core/build/BuildDeviceHooks.h"
#include "core/build/BuildToolHooks.h"
#include "core/events/LuaConsoleMessageArgs.h"
#include "engine/platform/Files.h"
#include "engine/scene/GameObject.h"
#include "mods/LuaScriptHolder.h"
#include "mods/ModBlocksManager.h"
#include "mods/ModFiles.h"

namespace {

// Joins two failures into one answer: a name that does not resolve inside the mod's folder and a
// name that is no file both give an empty string. The model and texture hooks then return null
// without calling the registry's loaders.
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
        // The component has to be on the block's object before the script loads, and the button
        // hooks below find this same holder through GetComponent.
        auto* holder = block.gameObject()->AddComponent<LuaScriptHolder>();
        holder->LoadScript(script, mod);
        return holder;
    };
    // The scripted block's own button; its icon is a picture of the mod's folder (a name leading
    // out of it counts as missing).
    BuildDeviceHooks::ModButton = [](Component& c) -> std::optional<BuildDeviceHooks::ModButtonState> {
        const auto* holder = c.GetComponent<LuaScriptHolder>();
        // No holder means no script, so the caller gets no button state at all, which differs from
        // a state whose ButtonEnabled is false.
        if (!holder) return std::nullopt;
        BuildDeviceHooks::ModButtonState state{holder->ButtonEnabled, holder->ButtonText, nullptr};
        if (ModBlocksManager* r = ModBlocksManager::Instance(); r && !holder->ButtonIcon.empty()) {
            const auto path = ModFiles::ResolveInMod(holder->ModInfo._dirname, holder->ButtonIcon);
            // A script that names no icon leaves Icon null; a name that fails to resolve still
            // asks LoadSprite, with an empty path.
            state.Icon = r->LoadSprite(path ? path->string() : std::string());
        }
        return state;
    };
    BuildDeviceHooks::PressModButton = [](Component& c, BuildDeviceHooks::ModButtonAction action) {
        auto* holder = c.GetComponent<LuaScriptHolder>();
        // A press on a component without a script holder is ignored.
        if (!holder) return;
        switch (action) {
        case BuildDeviceHooks::ModButtonAction::Down: holder->OnButtonDown(); break;
        case BuildDeviceHooks::ModButtonAction::Up: holder->OnButtonUp(); break;
        case BuildDeviceHooks::ModButtonAction::Click: holder->OnButtonClick(); break;
        }
    };
    BuildToolHooks::ModPreview = [](const std::string& uuid, GameObject& ghost) -> GameObject* {
        ModBlocksManager* r = ModBlocksManager::Instance();
        return r ? r->GetPreview(uuid, ghost) : nullptr;
    };
    ModBlockHooks::ConsoleMessage = [](const std::string& line) {
        LuaConsoleMessageArgs args;
        args.Message = line;
        EventBus::DispatchEvent("OnLuaConsoleMessage", args);
    };
}
