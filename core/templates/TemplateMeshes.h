#pragma once

#include <memory>
#include <vector>

#include "core/templates/ItemTemplateSpec.h"

class Mesh;

// Placeholder meshes for template parts, centred on the part's origin and filling `size`.
class TemplateMeshes {
public:
    static std::shared_ptr<Mesh> Build(PartShape shape, const Vector3& size);
    // The corner points of the shape (the hull a convex collider is made of). Round shapes give a
    // ring of points per cap.
    static std::vector<Vector3> HullPoints(PartShape shape, const Vector3& size);
};
