#pragma once
#include <memory>

#include "engine/math/Vector3.h"

class Mesh;

// Procedural meshes centred on the origin, with normals, uv and bounds, in Mesh's winding
// (clockwise front faces seen from outside). Flat-sided shapes have hard edges (own vertices per
// face); round surfaces are smooth.
class Primitives {
public:
    // Box of the given size.
    static std::shared_ptr<Mesh> Cube(const Vector3& size = Vector3::one);
    // Horizontal rectangle in the XZ plane facing +Y, split into segX x segZ cells.
    static std::shared_ptr<Mesh> Plane(float width = 1.0f, float depth = 1.0f, int segX = 1, int segZ = 1);
    // Vertical rectangle in the XY plane facing -Z (towards a default camera looking along +Z).
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    // Upright (Y axis) cylinder with caps; at least 3 segments.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // UV sphere; at least 3 longitude and 2 latitude segments.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeSegments = 16);
    // Ramp inside the box of `size`: the bottom is full, the height grows linearly from 0 at
    // z = -size.z/2 to size.y at z = +size.z/2, where a vertical face closes it; the slope faces
    // up and towards -Z.
    static std::shared_ptr<Mesh> Wedge(const Vector3& size = Vector3::one);
};
