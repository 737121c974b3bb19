/*
 * Checks that an OBJ or STL export does not depend on what its thread exported before. The
 * reference text comes from a new thread; the test thread then runs two larger exports and repeats
 * the small one, which must match byte for byte. Generated wavy grids give the runs different
 * sizes and contents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "export/ObjExporter.h"
#include "export/StlExporter.h"
#include "tests/export/ExportTestSupport.h"

using namespace exporttest;

namespace {

std::shared_ptr<Mesh> Grid(int n, float step) {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) vertices.push_back({x * step, std::sin(x * 0.3f + z) * step, z * -step});
    for (int z = 0; z + 1 < n; ++z) {
        for (int x = 0; x + 1 < n; ++x) {
            const int a = z * n + x;
            // Two triangles per cell share the diagonal from a to a + n + 1. With n = 7, the cell
            // x = 2, z = 1 has a = 9 and gives 9, 16, 17 and 9, 17, 10.
            triangles.insert(triangles.end(), {a, a + n, a + n + 1, a, a + n + 1, a + 1});
        }
    }
    return MakeMesh(vertices, triangles, "Grid");
}

std::string ExportObj(const std::vector<std::shared_ptr<Mesh>>& meshes) {
    std::ostringstream obj, mtl;
    ObjExporter writer(ExportOptions(ObjExporter::Format(), "", 1.0f), obj, &mtl);
    for (const auto& mesh : meshes) writer.WriteMesh(ExportMesh(mesh));
    // The text is read only after Dispose, so output that the writer completes there is included.
    writer.Dispose();
    return obj.str();
}

std::string ExportStl(const std::vector<std::shared_ptr<Mesh>>& meshes) {
    std::stringstream out;
    StlExporter writer(ExportOptions(StlExporter::Format(), "", 1.0f), out);
    for (const auto& mesh : meshes) writer.WriteMesh(ExportMesh(mesh));
    writer.Dispose();
    return out.str();
}

}  // namespace

class ExportScratchTest : public ExportTest {};

// The writers keep their lists and tables for the thread's next export: what an earlier, larger export left
// there must not show in a later file.
TEST_F(ExportScratchTest, AnExportAfterALargerOneWritesWhatAFreshThreadWrites) {
    struct Case {
        const char* format;
        std::function<std::string(const std::vector<std::shared_ptr<Mesh>>&)> run;
    };
    const Case cases[] = {{"OBJ", ExportObj}, {"STL", ExportStl}};
    const auto large = Grid(90, 0.37f), small = Grid(7, 1.5f), other = Grid(5, -2.25f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::string fresh;
        // The join must come first, because the other thread writes fresh through a reference.
        std::thread([&] { fresh = c.run({small, other}); }).join();
        c.run({large});
        c.run({other, large});
        EXPECT_EQ(c.run({small, other}), fresh);
    }
}
