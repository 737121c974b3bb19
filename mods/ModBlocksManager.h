#pragma once

#include <map>
#include <memory>
#include <string>

#include "blocks/mods/ModJson.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Material;
class Sprite;
class Texture2D;

// The build scene's registry of mod content: block descriptions by uuid, the mod each came from,
// and caches of model templates, textures, icon sprites and previews. One per scene; nothing is
// removed while it lives. One texture cache serves colour textures, icons and normal maps.
class ModBlocksManager final : public Behaviour {
public:
    static constexpr int kIconSize = 128;

    static ModBlocksManager* Instance();

    std::shared_ptr<Material> StandardMaterial;
    std::shared_ptr<Material> PreviewMaterial;
    std::shared_ptr<Material> ToolAlwaysVisibleMaterial;

    std::map<std::string, SimpleBlockModJson> SimpleModBlocks;
    std::map<std::string, std::shared_ptr<const ModInfoJson>> ModInfos;  // one shared record per mod

    const SimpleBlockModJson* GetSimpleBlockModJson(const std::string& uuid) const;
    const ModInfoJson* GetModInfo(const std::string& uuid) const;

    // The preview model of a block kind under `previewObject`'s "Models", made once per uuid.
    GameObject* GetPreview(const std::string& uuid, GameObject& previewObject);
    // An inactive copy of the kind's textured model, or null.
    GameObject* InstantiateModel(const std::string& uuid);
    // An inactive copy of the model of an OBJ file, scaled 0.5 * scale, untextured; null on error.
    GameObject* InstantiateModelByPath(const std::string& path, float scale);
    // Never null: a picture that cannot be read gives the 1 x 1 blue texture, or as icon the
    // built-in "Items/missing"; icons larger than 128 on a side become 128 x 128.
    std::shared_ptr<Texture2D> LoadTexture(const std::string& path, bool asIcon);
    std::shared_ptr<Texture2D> LoadNormTexture(const std::string& path);
    std::shared_ptr<Sprite> LoadSprite(const std::string& path);

    static std::shared_ptr<Texture2D> CreateFallbackTexture();
    static std::shared_ptr<Texture2D> MissingIcon();
    // Bilinear samples at the corners of the target's pixels.
    static std::shared_ptr<Texture2D> ResizeTexture(const Texture2D& source, int width, int height);
    static void LogError(const std::string& message);

    void Awake() override;
    void OnDestroy() override;

private:
    GameObject* ReadModel(const std::string& path);
    void ApplyBlockTextures(GameObject& model, const SimpleBlockModJson& block, const ModInfoJson& mod);

    std::map<std::string, Ref<GameObject>> modelsCache_;
    std::map<std::string, std::shared_ptr<Texture2D>> texturesCache_;
    std::map<std::string, std::shared_ptr<Sprite>> spritesCache_;
    std::map<std::string, Ref<GameObject>> previews_;
};
