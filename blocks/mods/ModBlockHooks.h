#pragma once

#include <functional>
#include <memory>
#include <string>

#include "blocks/mods/ModJson.h"

class GameObject;
class IModScriptHost;
class SimpleModBlock;
class Texture2D;

// The mod registry and script host as a mod block reaches them; mods/ installs them (ModsHooks).
// Empty means no mods in this program: the block shows its placeholder cube.
struct ModBlockHooks {
    // The registered description of a uuid and the mod that declared it; null when not loaded.
    static inline std::function<const SimpleBlockModJson*(const std::string& uuid)> FindBlock;
    static inline std::function<const ModInfoJson*(const std::string& uuid)> FindModInfo;
    // An inactive copy of the model of a file in the mod's folder scaled 0.5 * scale, or null.
    static inline std::function<GameObject*(const ModInfoJson& mod, const std::string& file, float scale)> InstantiateModel;
    // Textures of a file in the mod's folder; null when the file is missing (or outside the folder).
    static inline std::function<std::shared_ptr<Texture2D>(const ModInfoJson& mod, const std::string& file)> LoadTexture;
    static inline std::function<std::shared_ptr<Texture2D>(const ModInfoJson& mod, const std::string& file)>
        LoadNormTexture;
    // Adds the script host to the block's object and runs the script file (its top-level code).
    static inline std::function<IModScriptHost*(SimpleModBlock& block, const std::string& script,
                                                const ModInfoJson& mod)>
        AttachScript;
    // Dispatches a console line as "OnLuaConsoleMessage" (the caller has logged it).
    static inline std::function<void(const std::string& line)> ConsoleMessage;
};
