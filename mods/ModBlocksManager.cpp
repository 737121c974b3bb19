#include "mods/ModBlocksManager.h"

#include <filesystem>

#include "core/preview/Preview.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "mods/LogUI.h"
#include "mods/ModFiles.h"
#include "mods/ObjModelImporter.h"
#include "mods/TextureLoader.h"

namespace {

// Returned by reference so that Awake and OnDestroy can assign the one stored pointer.
ModBlocksManager*& Current() {
    static ModBlocksManager* instance = nullptr;
    return instance;
}

// A material shared by several renderers appears once for each use; the callers' setters then
// merely repeat the same values.
std::vector<std::shared_ptr<Material>> AllMaterials(GameObject& model) {
    std::vector<std::shared_ptr<Material>> out;
    for (MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>(true))
        for (const auto& m : r->sharedMaterials())
            if (m) out.push_back(m);
    return out;
}

GameObject* InactiveCopy(GameObject* templateObject) {
    GameObject* copy = Instantiate(templateObject);
    if (copy) copy->SetActive(false);
    return copy;
}

}  // namespace

ModBlocksManager* ModBlocksManager::Instance() { return Current(); }

void ModBlocksManager::Awake() { Current() = this; }

void ModBlocksManager::OnDestroy() {
    // Clears the pointer only if it is still ours: a manager that woke later has already replaced
    // it and must stay current.
    if (Current() == this) Current() = nullptr;
    for (auto& [path, model] : modelsCache_)
        if (GameObject* go = model.get()) Destroy(go);
}

const SimpleBlockModJson* ModBlocksManager::GetSimpleBlockModJson(const std::string& uuid) const {
    const auto it = SimpleModBlocks.find(uuid);
    return it == SimpleModBlocks.end() ? nullptr : &it->second;
}

const ModInfoJson* ModBlocksManager::GetModInfo(const std::string& uuid) const {
    const auto it = ModInfos.find(uuid);
    return it == ModInfos.end() ? nullptr : it->second.get();
}

void ModBlocksManager::LogError(const std::string& message) { Debug::LogError("ERROR: " + message); }

GameObject* ModBlocksManager::ReadModel(const std::string& path) {
    std::string error;
    GameObject* parent = ObjModelImporter::ReadModel(path, StandardMaterial, &error);
    if (!parent) {
        LogError(error);
        return nullptr;
    }
    return parent;
}

GameObject* ModBlocksManager::InstantiateModelByPath(const std::string& path, float scale) {
    if (path.empty()) return nullptr;
    // An entry may outlive its object. Then get() gives null, and the model is read again and the
    // entry overwritten.
    if (const auto it = modelsCache_.find(path); it != modelsCache_.end())
        if (GameObject* cached = it->second.get()) return InactiveCopy(cached);
    GameObject* model = ReadModel(path);
    if (!model) return nullptr;
    // Half the given scale: 1 becomes 0.5 on each axis. It is set on the template before copying,
    // so the copies need no scaling of their own.
    model->transform()->SetLocalScale(Vector3::one * (0.5f * scale));
    model->SetActive(false);
    modelsCache_[path] = Ref<GameObject>(model);
    return InactiveCopy(model);
}

// Gives null when the uuid lacks its block or mod record, when the mesh name does not resolve
// within the mod folder, or when the model cannot be read. Textures, scale and the inactive state
// go onto the template before it is cached, so that work is done once per path.
GameObject* ModBlocksManager::InstantiateModel(const std::string& uuid) {
    const SimpleBlockModJson* block = GetSimpleBlockModJson(uuid);
    const ModInfoJson* mod = GetModInfo(uuid);
    if (!block || !mod) return nullptr;
    const auto resolved = ModFiles::ResolveInMod(mod->_dirname, block->mesh);
    if (!resolved) return nullptr;
    const std::string path = resolved->string();
    if (const auto it = modelsCache_.find(path); it != modelsCache_.end())
        if (GameObject* cached = it->second.get()) return InactiveCopy(cached);
    GameObject* model = ReadModel(path);
    if (!model) return nullptr;
    ApplyBlockTextures(*model, *block, *mod);
    model->transform()->SetLocalScale(Vector3::one * (0.5f * block->scale));
    model->SetActive(false);
    modelsCache_[path] = Ref<GameObject>(model);
    return InactiveCopy(model);
}

void ModBlocksManager::ApplyBlockTextures(GameObject& model, const SimpleBlockModJson& block, const ModInfoJson& mod) {
    // An empty result stands for a name that is empty, does not resolve or is no file; the
    // matching texture is then skipped without an error.
    const auto file = [&](const std::string& name) -> std::string {
        if (name.empty()) return {};
        const auto p = ModFiles::ResolveInMod(mod._dirname, name);
        return p && Files::IsFile(*p) ? p->string() : std::string();
    };
    const auto materials = AllMaterials(model);
    if (const std::string dif = file(block.dif); !dif.empty()) {
        const auto t = LoadTexture(dif, false);
        for (const auto& m : materials) m->SetMainTexture(t);
    }
    // Grows from step to step, and the whole list is passed each time: with both maps loaded, the
    // materials end with _NORMALMAP and _METALLICGLOSSMAP, not just the latter.
    std::vector<std::string> keywords;
    if (const std::string nor = file(block.nor); !nor.empty()) {
        // The normal map loader may give null; the keyword is added only with a texture to go with
        // it.
        if (const auto t = LoadNormTexture(nor)) {
            keywords.push_back("_NORMALMAP");
            for (const auto& m : materials) {
                m->SetTexture("_BumpMap", t);
                m->SetFloat("_BumpScale", block.normScale);
                m->SetShaderKeywords(keywords);
            }
        }
    }
    if (!block.met.empty()) {
        if (const std::string met = file(block.met); !met.empty()) {
            const auto t = LoadTexture(met, false);
            keywords.push_back("_METALLICGLOSSMAP");
            for (const auto& m : materials) {
                m->SetTexture("_MetallicGlossMap", t);
                m->SetFloat("_Glossiness", block.smoothness);
                m->SetShaderKeywords(keywords);
            }
        }
    } else {
        // With no metallic map named, smoothness still applies, and the list holds _NORMALMAP or
        // nothing.
        for (const auto& m : materials) {
            m->SetFloat("_Glossiness", block.smoothness);
            m->SetShaderKeywords(keywords);
        }
    }
}

// Finds or builds the preview for a uuid and leaves it inactive when new. A new one is parented to
// the holder's Models, else to a child named "Models", else to the preview object itself. Null
// means an empty uuid or a model that could not be made.
GameObject* ModBlocksManager::GetPreview(const std::string& uuid, GameObject& previewObject) {
    if (uuid.empty()) return nullptr;
    GameObject* preview = nullptr;
    if (const auto it = previews_.find(uuid); it != previews_.end()) preview = it->second.get();
    Preview* holder = previewObject.GetComponent<Preview>();
    Transform* models = holder && holder->Models.get() ? holder->Models.get() : previewObject.transform()->Find("Models");
    if (!preview) {
        preview = InstantiateModel(uuid);
        if (!preview) return nullptr;
        // Each renderer keeps its number of material slots, so a mesh with three materials gets
        // the preview material three times.
        for (MeshRenderer* r : preview->GetComponentsInChildren<MeshRenderer>(true)) {
            r->SetSharedMaterials(
                std::vector<std::shared_ptr<Material>>(r->sharedMaterials().size(), PreviewMaterial));
        }
        previews_[uuid] = Ref<GameObject>(preview);
        preview->transform()->SetParent(models ? models : previewObject.transform(), false);
        // Position and rotation are reset under the parent; the scale set on the template is left
        // alone.
        preview->transform()->SetLocalPosition(Vector3::zero);
        preview->transform()->SetLocalRotation(Quaternion::identity);
    }
    if (holder) {
        // Refilled on every successful call, cached preview or not, because the holder may still
        // list the renderers of another block's preview.
        holder->Renderers.clear();
        for (MeshRenderer* r : preview->GetComponentsInChildren<MeshRenderer>(true)) holder->Renderers.emplace_back(r);
    }
    return preview;
}

std::shared_ptr<Texture2D> ModBlocksManager::CreateFallbackTexture() {
    auto t = std::make_shared<Texture2D>(1, 1, false);
    t->SetPixel32(0, 0, Color32(0, 0, 255, 255));
    t->Apply(false);
    return t;
}

std::shared_ptr<Texture2D> ModBlocksManager::MissingIcon() {
    // Built once and shared by all callers. LoadTexture recognises it by pointer, so it must stay
    // a single object.
    static const std::shared_ptr<Texture2D> icon = [] {
        auto t = std::make_shared<Texture2D>(kIconSize, kIconSize, false);
        // A magenta and black check, the usual look of a picture that is not there.
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize; ++x)
                t->SetPixel32(x, y, ((x / 16 + y / 16) % 2) ? Color32(255, 0, 255, 255) : Color32(0, 0, 0, 255));
        t->Apply(false);
        t->SetName("Items/missing");
        return t;
    }();
    return icon;
}

// Stretches to the given size without keeping proportions. Pixels run row by row: at width 4,
// index 6 is column 2 of row 1, so u is 2 / 4 = 0.5. Both coordinates stay below 1.
std::shared_ptr<Texture2D> ModBlocksManager::ResizeTexture(const Texture2D& source, int width, int height) {
    auto out = std::make_shared<Texture2D>(width, height, true);
    std::vector<Color> pixels(size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels.size(); ++i) {
        const float u = float(i % size_t(width)) / float(width);
        const float v = float(i / size_t(width)) / float(height);
        pixels[i] = source.GetPixelBilinear(u, v);
    }
    out->SetPixels(pixels);
    out->Apply();
    return out;
}

std::shared_ptr<Texture2D> ModBlocksManager::LoadTexture(const std::string& path, bool asIcon) {
    if (const auto it = texturesCache_.find(path); it != texturesCache_.end()) return it->second;
    std::shared_ptr<Texture2D> texture;
    std::string error;
    std::error_code ec;
    // The size is checked before reading, so that an oversized file is not pulled into memory
    // first.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path;
    } else if (size > TextureLoader::kMaxFileBytes) {
        error = "file too large: " + path;
    } else if (const auto bytes = Files::ReadAllBytes(path, &error)) {
        auto decoded = std::make_shared<Texture2D>(100, 100, false);
        if (decoded->LoadImage(*bytes, &error)) texture = std::move(decoded);
    }
    // One side over the limit is enough, and the result is always kIconSize square, so a wide icon
    // is squeezed.
    if (texture && asIcon && (texture->width() > kIconSize || texture->height() > kIconSize)) {
        texture = ResizeTexture(*texture, kIconSize, kIconSize);
    }
    if (!texture) {
        texture = asIcon ? MissingIcon() : CreateFallbackTexture();
        Debug::LogError("Load Texture Exception: " + error);
        LogUI::SetText("exception: " + error);
    }
    // The missing icon is shared between paths and keeps its own name; naming it after this file
    // would rename it for every user.
    if (texture != MissingIcon()) texture->SetName(std::filesystem::path(path).filename().string());
    texturesCache_[path] = texture;
    return texture;
}

std::shared_ptr<Texture2D> ModBlocksManager::LoadNormTexture(const std::string& path) {
    if (const auto it = texturesCache_.find(path); it != texturesCache_.end()) return it->second;
    auto texture = TextureLoader::LoadTexture(path, true);
    // Whatever the loader gave is kept, null included, so a normal map that failed is not tried
    // again.
    texturesCache_[path] = texture;
    return texture;
}

std::shared_ptr<Sprite> ModBlocksManager::LoadSprite(const std::string& path) {
    if (const auto it = spritesCache_.find(path); it != spritesCache_.end()) return it->second;
    // No file named (a block without its optional icon): the missing-icon picture, and no error.
    const auto texture = path.empty() ? MissingIcon() : LoadTexture(path, true);
    // The texture is non-null on both paths above, and its own size sets the rectangle, so the
    // sprite shows the whole picture. An empty path is cached like any other.
    auto sprite = Sprite::Create(texture, Rect(0, 0, float(texture->width()), float(texture->height())), {0.5f, 0.5f},
                                 100.0f);
    spritesCache_[path] = sprite;
    return sprite;
}
