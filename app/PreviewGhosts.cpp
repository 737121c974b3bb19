/*
 * Builds a placement ghost by copying the meshes and poses of an item template into a new object
 * tree. Build makes the ghost, its Preview and the "Model" child, then CopyMesh handles the
 * template's root and CopyTree walks down its children. The copied renderers share one material
 * and are collected in the Preview's list, which Build also reads to see whether a fallback box is
 * needed.
 */
#include "app/PreviewGhosts.h"

#include <string>
#include <vector>

#include "core/connections/Connection.h"
#include "core/preview/Preview.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"

namespace {

// `to` takes `from`'s mesh (when it shows one) in the ghost's tint.
void CopyMesh(const GameObject& from, GameObject& to, const std::shared_ptr<Material>& tint, Preview& preview) {
    const MeshFilter* filter = from.GetComponent<MeshFilter>();
    const MeshRenderer* source = from.GetComponent<MeshRenderer>();
    // With no visible mesh the copy stays as a bare object, which still carries the pose its
    // children depend on.
    if (!filter || !filter->sharedMesh() || !source || !source->enabled()) return;
    to.AddComponent<MeshFilter>()->SetSharedMesh(filter->sharedMesh());
    auto* renderer = to.AddComponent<MeshRenderer>();
    // Each submesh gets an entry for the same tint: three submeshes give three entries. The
    // minimum of 1 covers a mesh that reports none.
    renderer->SetSharedMaterials(
        std::vector<std::shared_ptr<Material>>(size_t(std::max(1, filter->sharedMesh()->subMeshCount())), tint));
    preview.Renderers.emplace_back(renderer);
}

// Copies the shown part of the template's tree under `from` onto `to`, pose by pose. Hidden parts
// (effects, the shield's bubble) and connection markers are not part of what gets placed.
void CopyTree(const Transform& from, Transform& to, const std::shared_ptr<Material>& tint, Preview& preview) {
    for (int i = 0; i < from.childCount(); ++i) {
        const Transform* child = from.GetChild(i);
        if (!child) continue;
        const GameObject& go = *child->gameObject();
        // Skipping here drops the whole branch, as the recursion below is not reached. The
        // template's root is not put to this test.
        if (!go.activeSelf() || go.GetComponent<Connection>()) continue;
        GameObject* copy = GameObject::Create(go.name(), &to);
        copy->transform()->SetLocalPosition(child->localPosition());
        copy->transform()->SetLocalRotation(child->localRotation());
        copy->transform()->SetLocalScale(child->localScale());
        CopyMesh(go, *copy, tint, preview);
        CopyTree(*child, *copy->transform(), tint, preview);
    }
}

}  // namespace

GameObject* PreviewGhosts::Build(Transform* parent, std::string_view field, std::string_view templatePath,
                                 const Material& tint) {
    GameObject* ghost = GameObject::Create(std::string(field), parent);
    GameObject* model = GameObject::Create("Model", ghost->transform());
    auto* preview = ghost->AddComponent<Preview>();
    preview->Models = model->transform();
    const auto material = std::make_shared<Material>(tint);
    // The models are children of "Model", so a mod kind can hide them all for its own.
    if (const GameObject* item = templatePath.empty() ? nullptr : Resources::Load(templatePath)) {
        // The root's scale goes on "Model" and not on the copy below it; set on both, a scale of 2
        // would become 4. The root's position and rotation are left out.
        model->transform()->SetLocalScale(item->transform()->localScale());
        GameObject* own = GameObject::Create(item->name(), model->transform());
        CopyMesh(*item, *own, material, *preview);
        CopyTree(*item->transform(), *own->transform(), material, *preview);
    }
    // True for an empty path, a template that did not load, or one with no visible mesh.
    if (preview->Renderers.empty()) {
        GameObject* box = GameObject::Create("Box", model->transform());
        box->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube({0.5f, 0.5f, 0.5f}));
        auto* renderer = box->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        preview->Renderers.emplace_back(renderer);
    }
    preview->SetColor(preview->DefaultColor);
    ghost->SetActive(false);
    return ghost;
}
