/*
 * Answers whether one axis of a motion group travels under a one-byte selection.
 */
#pragma once
#include <cstdint>

// Which axes of one motion group travel.
enum class AxisSelection : std::uint8_t { XYZ = 0, XY = 1, XZ = 2, YZ = 3, X = 4, Y = 5, Z = 6, NONE = 7 };

// Axis is 0 for X, 1 for Y, 2 for Z. Pairs test by exclusion, so 3 would pass XY.
inline bool SyncsAxis(AxisSelection s, int axis) {
    switch (s) {
    case AxisSelection::XYZ: return true;
    case AxisSelection::XY: return axis != 2;
    case AxisSelection::XZ: return axis != 1;
    case AxisSelection::YZ: return axis != 0;
    case AxisSelection::X: return axis == 0;
    case AxisSelection::Y: return axis == 1;
    case AxisSelection::Z: return axis == 2;
    case AxisSelection::NONE: return false;
    }
    return false;
}
