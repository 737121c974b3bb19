/*
 * Checks the voxel export at two levels. SchematicWriter is driven directly with a block callback,
 * and its bytes are compared with a layout that Schematic() assembles by hand. SchematicExporter
 * is given meshes and writes real files, which Parse reads back into sizes and blocks and then
 * encodes again through Schematic(), so a wrong fixed byte fails those tests as well. The
 * remaining tests cover models that leave the root cube or exceed a limit.
 */
#include <functional>
#include <sstream>

#include "engine/render/Primitives.h"
#include "export/SchematicExporter.h"
#include "export/SchematicWriter.h"
#include "tests/export/ExportTestSupport.h"

using namespace exporttest;

namespace {

std::vector<std::uint8_t> Text(std::string_view s) { return {s.begin(), s.end()}; }

void Append(std::vector<std::uint8_t>& out, std::initializer_list<std::vector<std::uint8_t>> parts) {
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
}

std::vector<std::uint8_t> Short(int v) { return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}; }
// High byte first, like Short above. The value goes through unsigned so that the shifts work on
// its plain bit pattern.
std::vector<std::uint8_t> Int(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u >> 24), static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u)};
}

// The schematic layout written out by hand from its tag table.
std::vector<std::uint8_t> Schematic(int w, int h, int l, const std::vector<std::uint8_t>& blocks,
                                    const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> f;
    const auto n = static_cast<std::int32_t>(blocks.size());
    // Each named entry is a type byte, a two-byte name length, the name and then the value, so
    // Width takes 3 + 5 + 2 = 10 bytes. Blocks and Data share the count n, so both arrays must
    // have the same length. The last 0x00 closes the outer entry.
    Append(f, {{0x0A, 0x00, 0x09}, Text("Schematic"),
               {0x02, 0x00, 0x05}, Text("Width"), Short(w),
               {0x02, 0x00, 0x06}, Text("Height"), Short(h),
               {0x02, 0x00, 0x06}, Text("Length"), Short(l),
               {0x08, 0x00, 0x09}, Text("Materials"), {0x00, 0x05}, Text("Alpha"),
               {0x09, 0x00, 0x08}, Text("Entities"), {0x01}, Int(0),
               {0x09, 0x00, 0x0C}, Text("TileEntities"), {0x01}, Int(0),
               {0x07, 0x00, 0x06}, Text("Blocks"), Int(n), blocks,
               {0x07, 0x00, 0x04}, Text("Data"), Int(n), data,
               {0x00}});
    return f;
}

// The sizes start at -1 so that a file too short to parse cannot match an expected size.
struct ParsedSchematic {
    int width = -1, height = -1, length = -1;
    std::vector<std::uint8_t> blocks;
    // x varies fastest, then z, then y. In a 3 x 3 x 3 grid the centre (1, 1, 1) is 1 + 3 * (1 + 3
    // * 1) = 13, the middle of 27.
    bool Filled(int x, int y, int z) const { return blocks.at(std::size_t(x + width * (z + length * y))) == 98; }
    std::size_t FilledCount() const { return std::size_t(std::count(blocks.begin(), blocks.end(), 98)); }
};

// Reads back a file of exactly our layout, checking every fixed byte against a re-encoding.
ParsedSchematic Parse(const std::vector<std::uint8_t>& file) {
    ParsedSchematic s;
    if (file.size() < 124) {
        ADD_FAILURE() << "short file";
        return s;
    }
    // Each offset is the sum of what comes before the value: 12 bytes of outer header and 8 of
    // Width's type and name put its value at 20.
    s.width = file[20] << 8 | file[21];
    s.height = file[31] << 8 | file[32];
    s.length = file[42] << 8 | file[43];
    const std::size_t n = std::size_t(s.width) * std::size_t(s.height) * std::size_t(s.length);
    // The terms are the outer header, the three sizes, Materials, Entities, TileEntities and the
    // head of Blocks, 112 bytes in all. The head of Data adds 11 and the closing byte 1, which
    // makes the 124 bytes of an empty grid.
    const std::size_t blocksAt = 12 + 10 + 11 + 11 + 19 + 16 + 20 + 13;
    // Must pass before the blocks are copied, as it keeps that range inside the file.
    if (file.size() != 124 + 2 * n) {
        ADD_FAILURE() << "size " << file.size() << " for " << n << " cells";
        return s;
    }
    s.blocks.assign(file.begin() + std::ptrdiff_t(blocksAt), file.begin() + std::ptrdiff_t(blocksAt + n));
    std::vector<std::uint8_t> data(n);
    for (std::size_t i = 0; i < n; ++i) data[i] = s.blocks[i] == 98 ? 1 : 0;
    EXPECT_EQ(file, Schematic(s.width, s.height, s.length, s.blocks, data));
    return s;
}

}  // namespace

class SchematicTest : public ExportTest {};

TEST_F(SchematicTest, EmptyGridIsThe124ByteFileAndNeverAsksForABlock) {
    std::ostringstream out;
    SchematicWriter::Write(out, 0, 0, 0, [](std::int16_t, std::int16_t, std::int16_t) -> std::uint16_t {
        ADD_FAILURE() << "no cell to ask for";
        return 0;
    });
    const std::string s = out.str();
    EXPECT_EQ(std::vector<std::uint8_t>(s.begin(), s.end()), Schematic(0, 0, 0, {}, {}));
    EXPECT_EQ(s.size(), 124u);
}

TEST_F(SchematicTest, BlockValuesSplitIntoBlocksAndDataInYZXOrder) {
    std::ostringstream one;
    // 354 is 256 + 98: the low byte goes to Blocks and the 1 above it to Data.
    SchematicWriter::Write(one, 1, 1, 1, [](std::int16_t, std::int16_t, std::int16_t) { return std::uint16_t{354}; });
    const std::string s = one.str();
    EXPECT_EQ(std::vector<std::uint8_t>(s.begin(), s.end()), Schematic(1, 1, 1, {98}, {1}));

    // Width 2, height 2, length 2: x varies fastest, then z, then y.
    std::vector<std::string> order;
    std::ostringstream grid;
    SchematicWriter::Write(grid, 2, 2, 2, [&](std::int16_t x, std::int16_t y, std::int16_t z) {
        order.push_back(std::to_string(x) + std::to_string(y) + std::to_string(z));
        // The low byte is the cell's number and the high byte counts down from 7, so a swapped
        // array or order shows. Cell 3 returns 0x0403, giving 3 in Blocks and 4 in Data.
        return static_cast<std::uint16_t>((x + 2 * z + 4 * y) | 0x0100 * (7 - (x + 2 * z + 4 * y)));
    });
    const std::vector<std::string> pass = {"000", "100", "001", "101", "010", "110", "011", "111"};
    std::vector<std::string> twice = pass;
    twice.insert(twice.end(), pass.begin(), pass.end());
    EXPECT_EQ(order, twice) << "asked once for Blocks and again, in the same order, for Data";
    const std::string g = grid.str();
    EXPECT_EQ(std::vector<std::uint8_t>(g.begin(), g.end()),
              Schematic(2, 2, 2, {0, 1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST_F(SchematicTest, MeshesBecomeCellsOfTheirBoundingBoxes) {
    struct Case {
        std::function<std::shared_ptr<Mesh>()> mesh;
        float scale;
        int size;
        std::size_t filled;
        const char* why;
    };
    // Returns a maker, so each mesh is built only when its case runs. The cube is made around the
    // origin and moved by the midpoint: 0.25 to 0.75 is an edge of 0.5 shifted by 0.5.
    const auto cubeAt = [](float lo, float hi) {
        return [=] {
            auto m = Primitives::Cube({hi - lo, hi - lo, hi - lo});
            std::vector<Vector3> v = m->vertices();
            for (Vector3& p : v) p += Vector3::one * ((lo + hi) * 0.5f);
            m->SetVertices(v);
            return m;
        };
    };
    // A face lying on a cell boundary marks the cell above it. The unit cube thus reaches cells 0
    // and 1, 2^3 = 8, and at scale 2 it spans cells 0 to 2, 27 less the untouched centre.
    const Case cases[] = {
        {cubeAt(0, 1), 1, 2, 8, "faces on the upper planes mark the next layer of cells"},
        {cubeAt(0, 1), 2, 3, 26, "edge 2 in export space: a shell with an empty centre"},
        {cubeAt(0.25f, 0.75f), 1, 1, 1, "inside one cell"},
        {[] { return MakeMesh({{0, 0, 0}, {4, 0, 0}, {0, 4, -4}}, {0, 1, 2}); }, 1, 5, 125,
         "a sloping triangle fills its whole bounding box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = PathOf("grid.schematic");
        SchematicExporter writer(path, c.scale);
        writer.WriteMesh(ExportMesh(c.mesh()));
        writer.Dispose();
        const ParsedSchematic s = Parse(ReadBytes(path));
        EXPECT_EQ(s.width, c.size);
        EXPECT_EQ(s.height, c.size);
        EXPECT_EQ(s.length, c.size);
        EXPECT_EQ(s.FilledCount(), c.filled);
        if (c.filled == 26) {
            EXPECT_FALSE(s.Filled(1, 1, 1));
        }
    }
}

TEST_F(SchematicTest, TrianglesOutsideTheRootCubeAreIgnoredOrClipped) {
    const std::string path = PathOf("outside.schematic");
    SchematicExporter writer(path, 1.0f);
    writer.WriteMesh(ExportMesh(MakeMesh({{40000, 0, 0}, {40001, 0, 0}, {40000, 1, 0}}, {0, 1, 2})));
    writer.Dispose();
    EXPECT_EQ(ReadBytes(path), Schematic(0, 0, 0, {}, {})) << "no filled cell: the 124-byte file";

    SchematicExporter straddle(path, 1.0f);
    straddle.WriteMesh(ExportMesh(MakeMesh({{32766.5f, 0.5f, -0.5f}, {32770, 0.5f, -0.5f}, {32770, 0.6f, -0.5f}},
                                           {0, 1, 2})));
    straddle.Dispose();
    const ParsedSchematic s = Parse(ReadBytes(path));
    EXPECT_EQ(s.width, 2) << "cells 32766 and 32767 only; the root cube ends at 32768";
    EXPECT_EQ(s.FilledCount(), 2u);
}

TEST_F(SchematicTest, OversizedModelsAreRefusedWithAWarningAndNoFile) {
    struct Case {
        std::vector<Vector3> vertices;
        const char* why;
    };
    // All cases share one index list of two triangles, so the last two pad theirs with a triangle
    // collapsed to a point.
    const Case cases[] = {
        {{{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {600, 600, -600}, {600.5f, 600, -600}, {600, 600.5f, -600}},
         "601^3 cells pass the cell limit although the octree is small"},
        {{{-20000, 0, 0}, {20000, 0, 0}, {20000, 0.5f, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
         "40001 cells along x do not fit a 16-bit size"},
        {{{0, 0, 0}, {3000, 0, 0}, {0, 3000, -3000}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
         "a huge sloping triangle would grow the octree past its node limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Warnings pile up across cases, and each case must add exactly one.
        warnings.clear();
        const std::string path = PathOf("big.schematic");
        // The temporary stream closes at the end of the statement, so the old content is on disk
        // before the writer starts.
        std::ofstream(path) << "older";
        SchematicExporter writer(path, 1.0f);
        writer.WriteMesh(ExportMesh(MakeMesh(c.vertices, {0, 1, 2, 3, 4, 5})));
        writer.Dispose();
        EXPECT_TRUE(writer.refused());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("NorvixExport: ", 0), 0u) << warnings[0];
        EXPECT_EQ(ReadText(path), "older") << "an existing file is not touched";
        EXPECT_EQ(FilesInDir(), std::vector<std::string>{"big.schematic"});
    }
}
