// The OBJ readers of mods and of the model importer on any text. A refused file says why and leaves
// nothing in the scene; an accepted one gives at most the capped number of children, each with finite
// vertices within the coordinate bound and every triangle index inside its mesh.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mods/ObjModelImporter.h"

namespace fs = std::filesystem;

namespace {

bool Finite(const Vector3& v, float bound) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::fabs(v.x) <= bound &&
           std::fabs(v.y) <= bound && std::fabs(v.z) <= bound;
}

void Check(GameObject* model, const std::string& error) {
    if (!model) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    Transform* parent = model->transform();
    FUZZ_CHECK(parent->childCount() >= 1 && size_t(parent->childCount()) <= ObjModelImporter::kMaxGroups);
    for (int c = 0; c < parent->childCount(); ++c) {
        Transform* child = parent->GetChild(c);
        const Mesh* mesh = child->GetComponent<MeshFilter>()->sharedMesh().get();
        FUZZ_CHECK(mesh != nullptr);
        const int subMeshes = mesh->subMeshCount();
        FUZZ_CHECK(size_t(subMeshes) <= ObjModelImporter::kMaxMaterials + 1);
        FUZZ_CHECK(child->GetComponent<MeshRenderer>()->sharedMaterials().size() == size_t(subMeshes));
        for (const Vector3& v : mesh->vertices()) FUZZ_CHECK(Finite(v, ObjModelImporter::kMaxCoordinate));
        for (int s = 0; s < subMeshes; ++s) {
            const auto triangles = mesh->GetTriangles(s);
            FUZZ_CHECK(triangles.size() % 3 == 0);
            for (int i : triangles) FUZZ_CHECK(i >= 0 && i < mesh->vertexCount());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Debug::SetStderrEnabled(false);
    static const fs::path folder = fs::temp_directory_path() / ("brickmor-fuzz-obj-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "model.obj";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    static const auto base = std::make_shared<Material>("Base");
    std::string error;
    Check(ObjModelImporter::ReadModel(file, base, &error), error);
    error.clear();
    ObjModelImporter::LoadMaterialLibraries = false;  // no library beside the file
    Check(ObjModelImporter::Import(file, &error), error);
    Engine::Reset();
    return 0;
}
