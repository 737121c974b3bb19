/*
 * Bakes a hierarchy of meshes into one mesh held by the top object's filter.
 */
#include "core/components/CombineMeshes.h"

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void CombineMeshes::Start() {
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    std::vector<CombineInstance> entries;
    for (MeshFilter* filter : GetComponentsInChildren<MeshFilter>()) {
        // Goes from the child's space through world space into this object's space, so each part
        // keeps its place.
        if (filter->sharedMesh()) entries.push_back({filter->sharedMesh(), 0, toLocal * filter->transform()->localToWorldMatrix()});
        filter->gameObject()->SetActive(false);
    }
    MeshFilter* own = GetComponent<MeshFilter>();
    if (!own) own = gameObject()->AddComponent<MeshFilter>();
    auto merged = std::make_shared<Mesh>();
    merged->CombineMeshes(entries, true, true);
    own->SetSharedMesh(std::move(merged));
    // The loop may have switched this object off along with its children.
    gameObject()->SetActive(true);
}
