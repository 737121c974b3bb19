/*
 * Writes a block grid as an NBT schematic, taking each block from a callback instead of a stored
 * array. The path overload wraps the stream overload in a temporary file. The stream overload
 * checks the sizes before it writes anything, then writes the header tags and makes two passes
 * over the grid, one for each byte of the block value. The callback must therefore give the same
 * answer both times.
 */
#include "export/SchematicWriter.h"

#include <string>
#include <vector>

#include "core/util/ScriptParseException.h"
#include "export/NbtFileWriter.h"
#include "export/detail/TempFileOutput.h"

namespace {

// One payload array, written a row of x at a time; the byte order is that of the y, z, x loops.
void WritePayload(NbtWriter& root, const char* name, std::int32_t count, std::int16_t width, std::int16_t height,
                  std::int16_t length, const BlockValueFunction& blockValue, bool highByte) {
    // The length is declared before the data, so count must equal width * height * length, the
    // number of bytes the loops deliver.
    auto array = root.BeginByteArray(name, count);
    // One buffer serves all rows, as each pass of the x loop overwrites it completely.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    for (std::int16_t y = 0; y < height; ++y) {
        for (std::int16_t z = 0; z < length; ++z) {
            for (std::int16_t x = 0; x < width; ++x) {
                const std::uint16_t v = blockValue(x, y, z);
                // The value 354 is 0x162: the low byte gives block id 98 and the high byte gives
                // data value 1.
                row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(highByte ? v >> 8 : v & 0xFF);
            }
            array->Write(row);
        }
    }
    array->Dispose();
}

}  // namespace

void SchematicWriter::Write(const std::filesystem::path& path, std::int16_t width, std::int16_t height,
                            std::int16_t length, const BlockValueFunction& blockValue) {
    detail::TempFileOutput file(path);
    Write(file.stream(), width, height, length, blockValue);
    // An exception above skips this call, so only a complete file takes the place of the old one.
    file.Commit();
}

void SchematicWriter::Write(std::ostream& stream, std::int16_t width, std::int16_t height, std::int16_t length,
                            const BlockValueFunction& blockValue) {
    // Checked for each axis because two negative sizes would multiply to a positive count. Zero is
    // allowed and gives empty arrays.
    if (width < 0 || height < 0 || length < 0)
        throw ScriptParseException("NorvixExport: Schematic size " + std::to_string(width) + " x " +
                                 std::to_string(height) + " x " + std::to_string(length) + " is negative");
    // Three 16-bit counts can pass the 32-bit array count; refuse instead of wrapping.
    const std::int64_t cells = std::int64_t{height} * width * length;
    // For example, 2000 x 2000 x 600 is 2,400,000,000 cells, past the limit of 2,147,483,647.
    if (cells > INT32_MAX)
        throw ScriptParseException("NorvixExport: Schematic of " + std::to_string(cells) + " cells is too large");
    const auto count = static_cast<std::int32_t>(cells);

    NbtFileWriter root("Schematic", stream);
    root.WriteShort("Width", width);
    root.WriteShort("Height", height);
    root.WriteShort("Length", length);
    root.WriteString("Materials", "Alpha");
    root.WriteEmptyList("Entities");
    root.WriteEmptyList("TileEntities");
    WritePayload(root, "Blocks", count, width, height, length, blockValue, false);
    WritePayload(root, "Data", count, width, height, length, blockValue, true);
    root.Dispose();
}
