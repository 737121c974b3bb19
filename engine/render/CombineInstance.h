#pragma once
#include <memory>

#include "engine/math/Matrix4x4.h"

class Mesh;

// One entry of Mesh::CombineMeshes: which sub-mesh of which mesh, placed by `transform` (used only
// when the combine applies matrices).
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    int subMeshIndex = 0;
    Matrix4x4 transform = Matrix4x4::identity;
};
