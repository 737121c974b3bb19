/*
 * Walks scene objects with an explicit stack and hands their meshes to the derived `WriteMesh`.
 * Both entry points fill `pending_` and drain it, and each visited object may push its children
 * and its markers' other objects. `visited_` outlasts a call, so an object reached twice is
 * written once, and markers that refer to each other cannot loop.
 */
#include "export/MeshExportWriter.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "export/NorvixExportMarker.h"

MeshExportWriter::MeshExportWriter(ExportOptions options) : options_(std::move(options)) {}

MeshExportWriter::~MeshExportWriter() = default;

void MeshExportWriter::AddObject(GameObject* object) {
    pending_.push_back(object);
    ProcessPending();
}

void MeshExportWriter::AddObjects(std::span<GameObject* const> objects) {
    pending_.insert(pending_.end(), objects.begin(), objects.end());
    ProcessPending();
}

void MeshExportWriter::ProcessPending() {
    while (!pending_.empty()) {
        GameObject* object = pending_.back();
        pending_.pop_back();
        // Null covers marker references to destroyed objects. An inactive object is dropped with
        // its markers and children unread, but a later call can still visit it once it is active.
        if (object == nullptr || !object->activeInHierarchy()) continue;  // not marked visited
        if (!visited_.insert(object->GetInstanceID()).second) continue;

        bool self = true, requireRenderer = true, children = true;
        for (NorvixExportMarker* marker : object->GetComponents<NorvixExportMarker>()) {
            self = marker->Self;
            requireRenderer = marker->RequireRenderer;
            children = marker->Children;
            for (const Ref<GameObject>& other : marker->OtherObjects) pending_.push_back(other.get());
        }
        if (children) {
            Transform* transform = object->transform();
            // Last in, first out: of children 0 and 1, child 1 is visited first, and both come
            // before the markers' objects pushed above.
            for (int i = 0; i < transform->childCount(); ++i) pending_.push_back(transform->GetChild(i)->gameObject());
        }
        if (self) {
            AddFilterMesh(*object, requireRenderer);
            AddSkinnedMesh(*object, requireRenderer);
        }
    }
}

void MeshExportWriter::AddFilterMesh(GameObject& object, bool requireRenderer) {
    if (requireRenderer) {
        const auto* renderer = object.GetComponent<MeshRenderer>();
        if (renderer == nullptr || !renderer->enabled()) return;
    }
    const auto* filter = object.GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh()) return;
    WriteMesh(ExportMesh(object, filter->sharedMesh()));
}

void MeshExportWriter::AddSkinnedMesh(GameObject& object, bool requireRenderer) {
    auto* renderer = object.GetComponent<SkinnedMeshRenderer>();
    // The renderer bakes the mesh, so it is needed even when `requireRenderer` is false; the flag
    // only waives the enabled check.
    if (renderer == nullptr || (requireRenderer && !renderer->enabled())) return;
    // A new mesh for each call, so the record owns its baked pose and later bakes cannot alter it.
    auto snapshot = std::make_shared<::Mesh>();
    renderer->BakeMesh(*snapshot);
    WriteMesh(ExportMesh(object, std::move(snapshot)));
}
