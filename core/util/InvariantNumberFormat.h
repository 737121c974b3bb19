#pragma once

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Number texts inside hash texts, alike on every peer: floats in the general format with at most 7
// significant digits ("." as point, 1E-05 style exponents), negative zero as "0".
namespace InvariantNumberFormat {

std::string Format(float value);
// x "." y "." z
std::string Format(const Vector3& v);
// w "." x "." y "." z
std::string Format(const Quaternion& q);

}  // namespace InvariantNumberFormat
