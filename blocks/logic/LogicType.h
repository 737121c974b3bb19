#pragma once

#include <cstdint>

// The function of a logic gate; saves and templates carry the number.
enum class LogicType : int32_t { And = 0, Or = 1, Xor = 2, Nand = 3, Nor = 4, Nxor = 5 };
