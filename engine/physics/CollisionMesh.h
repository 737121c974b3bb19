#pragma once
#include <vector>

#include "engine/math/Vector3.h"

/// Triangles for a MeshCollider, in the object's local space: three indices per triangle.
struct CollisionMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};
