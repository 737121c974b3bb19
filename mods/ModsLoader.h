#pragma once

#include <memory>
#include <string>
#include <string_view>

class GameObject;
class InventoryItemList;
class Material;
class Transform;
struct ItemInfo;

// Installed mods into the build scene: every block of every mod folder registered with the
// registry and listed in the inventory; the three tool mods put on their tools. A broken
// "info.json", "tool.json" or tool model is skipped with a log line; the scene still comes up.
class ModsLoader {
public:
    struct ToolSlot {
        GameObject* defaultModel = nullptr;
        Transform* parent = nullptr;
        ItemInfo* item = nullptr;
    };

    // `online`: an online room (which allows mods) is running; blocks with a script or with a
    // `connections` member are then left out.
    static void LoadMods(InventoryItemList& inventory, bool online);
    static void LoadTools(const ToolSlot& connectionTool, const ToolSlot& hammer, const ToolSlot& gravityTool);
    static void LoadTool(const std::string& name, const std::shared_ptr<Material>& baseMaterial, const ToolSlot& slot);

    // Only a plain folder name directly under the mods folder counts; nothing else is touched.
    static bool IsModInstalled(std::string_view folderName);
    static bool DeleteMod(std::string_view folderName);
};
