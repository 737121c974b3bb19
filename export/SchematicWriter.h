#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>

/// Block value of the cell (x, y, z): block id in the low byte, data value in the high byte.
using BlockValueFunction = std::function<std::uint16_t(std::int16_t x, std::int16_t y, std::int16_t z)>;

/// Lays out a schematic file: one uncompressed NBT compound "Schematic" with the sizes, the material set,
/// empty entity lists and the "Blocks" and "Data" arrays (cell (x, y, z) at index x + width * (z + length * y)).
/// The file is 124 + 2 * width * height * length bytes.
class SchematicWriter {
public:
    /// Writes to a temporary file renamed over `path` once complete; on any error the temporary file is removed,
    /// an existing file at `path` is kept, and the error propagates.
    static void Write(const std::filesystem::path& path, std::int16_t width, std::int16_t height, std::int16_t length,
                      const BlockValueFunction& blockValue);
    /// Throws ScriptParseException for a negative size. The block value function is called once per cell for
    /// "Blocks" and again, in the same order, for "Data".
    static void Write(std::ostream& stream, std::int16_t width, std::int16_t height, std::int16_t length,
                      const BlockValueFunction& blockValue);
};
