#pragma once

// Procedural placeholder shapes, all centred on the part's origin and filling `size`.
enum class PartShape {
    Box,
    Wedge,     // ramp rising towards +Z; the slope faces up and back
    Corner,    // quarter pyramid: full bottom, apex over the (+X, +Z) top corner
    Inner,     // box with the (-X, +Y, -Z) corner cut off
    Cylinder,  // axis along the part's Y
    Sphere,
    Quad,      // flat, facing -Z (screens, boards)
};
