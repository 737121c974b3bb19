#include <bit>
#include <cstring>
#include <sstream>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "export/StlExporter.h"
#include "tests/export/ExportTestSupport.h"

using namespace exporttest;

namespace {

void PutFloat(std::vector<std::uint8_t>& out, float v) {
    const auto u = std::bit_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

std::vector<std::uint8_t> Record(Vector3 n, Vector3 a, Vector3 b, Vector3 c) {
    std::vector<std::uint8_t> r;
    for (const Vector3& v : {n, a, b, c}) {
        PutFloat(r, v.x);
        PutFloat(r, v.y);
        PutFloat(r, v.z);
    }
    r.push_back(0);
    r.push_back(0);
    return r;
}

std::vector<std::uint8_t> File(std::uint32_t count, const std::vector<std::uint8_t>& records) {
    std::vector<std::uint8_t> f(80, 0);
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<std::uint8_t>(count >> (8 * i)));
    f.insert(f.end(), records.begin(), records.end());
    return f;
}

std::vector<std::uint8_t> Bytes(const std::stringstream& s) {
    const std::string t = s.str();
    return {t.begin(), t.end()};
}

}  // namespace

class StlExporterTest : public ExportTest {};

TEST_F(StlExporterTest, OneTriangleHasTheGoldenBytesUnderEachAxisConvention) {
    const float nz = -0.0f;
    struct Case {
        AxisConvention axes;
        bool meshNormals;
        std::vector<std::uint8_t> record;
        const char* why;
    };
    const Case cases[] = {
        {AxisConvention::LeftHandedYUp, false, Record({0, 0, -1}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}),
         "engine space: corners as given, computed normal"},
        {AxisConvention::RightHandedYUp, false, Record({0, 0, 1}, {0, 0, nz}, {1, 0, nz}, {0, 1, nz}),
         "z negated (to -0), corners 0 2 1"},
        {AxisConvention::RightHandedZUp, false, Record({0, -1, 0}, {0, nz, 0}, {1, nz, 0}, {0, nz, 1}),
         "(x, -z, y), corners 0 2 1"},
        {AxisConvention::RightHandedZUp, true, Record({0, 1, 0}, {0, nz, 0}, {1, nz, 0}, {0, nz, 1}),
         "mesh normals (0,0,-1) mapped instead of the computed normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto mesh = MakeMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
        if (c.meshNormals) mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
        std::stringstream out;
        StlExporter writer(ExportOptions(StlExporter::Format(), "", 1.0f, c.axes), out);
        writer.WriteMesh(ExportMesh(mesh));
        writer.Dispose();
        EXPECT_EQ(Bytes(out), File(1, c.record));
    }
}

TEST_F(StlExporterTest, EmptyExportIs84BytesAndCountIsPatchedOnDispose) {
    std::stringstream out;
    StlExporter writer(ExportOptions(StlExporter::Format(), "", 1.0f), out);
    writer.WriteMesh(ExportMesh(MakeMesh({{0, 0, 0}, {1, 0, 0}}, {})));  // no triangle
    EXPECT_EQ(out.str().size(), 84u);
    // 3k + 2 indices write k triangles; the count is 0 until Dispose.
    auto cube = Primitives::Cube();
    writer.WriteMesh(ExportMesh(cube));
    writer.WriteMesh(ExportMesh(cube));
    EXPECT_EQ(out.str().substr(80, 4), std::string(4, '\0'));
    writer.Dispose();
    EXPECT_EQ(writer.TriangleCount(), 24u);
    EXPECT_EQ(out.str().size(), 84u + 50u * 24u);
    EXPECT_EQ(Bytes(out)[80], 24);
    EXPECT_EQ(out.tellp(), 84) << "a caller's stream stays open at offset 84";
    writer.Dispose();  // a second Dispose changes nothing
    EXPECT_EQ(out.str().size(), 84u + 50u * 24u);

    const std::string empty = PathOf("empty.stl");
    StlExporter file(empty);
    file.Dispose();
    EXPECT_EQ(ReadBytes(empty), File(0, {}));
}

TEST_F(StlExporterTest, ScaleDoublesCornersAndDegenerateTrianglesGetZeroNormal) {
    auto mesh = MakeMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {0, 1, 2, 3, 4, 5});
    std::stringstream out;
    StlExporter writer(ExportOptions(StlExporter::Format(), "", 2.0f, AxisConvention::LeftHandedYUp), out);
    writer.WriteMesh(ExportMesh(mesh));
    writer.Dispose();
    EXPECT_EQ(Bytes(out), File(2, [] {
                  auto r = Record({0, 0, -1}, {0, 0, 0}, {0, 2, 0}, {2, 0, 0});
                  const auto d = Record({0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {4, 4, 4});
                  r.insert(r.end(), d.begin(), d.end());
                  return r;
              }()));
}

TEST_F(StlExporterTest, ReaderReadsBackWhatWeWriteAndRefusesBrokenFiles) {
    auto cube = Primitives::Cube({2, 3, 4});
    std::stringstream out;
    StlExporter writer(ExportOptions(StlExporter::Format(), "", 1.0f, AxisConvention::LeftHandedYUp), out);
    writer.WriteMesh(ExportMesh(cube));
    writer.Dispose();

    std::istringstream in(out.str());
    Mesh read;
    ASSERT_TRUE(StlExporter::Import(in, read));
    const std::vector<int> tris = cube->triangles();
    ASSERT_EQ(read.vertexCount(), static_cast<int>(tris.size()));
    const std::vector<int> readTris = read.triangles();
    for (std::size_t i = 0; i < tris.size(); ++i) {
        EXPECT_EQ(readTris[i], static_cast<int>(i));
        EXPECT_TRUE(read.vertices()[i].ExactlyEquals(cube->vertices()[static_cast<std::size_t>(tris[i])]));
        EXPECT_TRUE(read.normals()[i] == cube->normals()[static_cast<std::size_t>(tris[i])]) << "facet normal";
    }

    struct Case {
        std::string bytes;
        const char* why;
    };
    const std::string full = out.str();
    std::string saysTwo = full.substr(0, 84 + 50);
    saysTwo[80] = 2;
    const Case broken[] = {
        {full.substr(0, 84).replace(80, 4, std::string(4, '\0')), "count 0"},
        {saysTwo, "count 2 but one record"},
        {full.substr(0, 50), "shorter than the header"},
        {std::string(80, '\0') + "\xFF\xFF\xFF\xFF", "a huge count with no records"},
    };
    for (const Case& c : broken) {
        SCOPED_TRACE(c.why);
        Mesh untouched;
        untouched.SetVertices({{9, 9, 9}});
        std::istringstream bad(c.bytes);
        EXPECT_FALSE(StlExporter::Import(bad, untouched));
        ASSERT_EQ(untouched.vertexCount(), 1);
        EXPECT_TRUE(untouched.vertices()[0].ExactlyEquals({9, 9, 9}));
    }
}

TEST_F(StlExporterTest, ImportMakesASceneObjectFromAFile) {
    const std::string path = PathOf("tri.stl");
    StlExporter writer(path, 1.0f, AxisConvention::LeftHandedYUp);
    writer.WriteMesh(ExportMesh(MakeMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2})));
    writer.Dispose();

    GameObject* object = StlExporter::Import(path, "Imported");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name(), "Imported");
    auto* filter = object->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->sharedMesh()->vertexCount(), 3);
    EXPECT_THROW(StlExporter::Import(PathOf("missing.stl"), "X"), std::runtime_error);
}

TEST_F(StlExporterTest, NumpyStlReadsOurFile) {
    const std::string path = PathOf("cube.stl");
    StlExporter writer(path);  // RightHandedZUp
    writer.WriteMesh(ExportMesh(Primitives::Cube({2, 4, 6})));
    writer.Dispose();
    const std::string script = PathOf("check.py");
    std::ofstream(script) << "import sys, numpy\n"
                             "from stl import mesh\n"
                             "m = mesh.Mesh.from_file(sys.argv[1], calculate_normals=False)\n"
                             "assert len(m.vectors) == 12, len(m.vectors)\n"
                             "ext = m.max_ - m.min_\n"
                             "assert numpy.allclose(ext, [2, 6, 4]), ext\n"
                             "v = m.vectors\n"
                             "c = numpy.cross(v[:, 1] - v[:, 0], v[:, 2] - v[:, 0])\n"
                             "c /= numpy.linalg.norm(c, axis=1)[:, None]\n"
                             "d = numpy.abs(numpy.sum(m.normals * c, axis=1))\n"
                             "assert numpy.allclose(d, 1, atol=1e-5), 'unit facet normals across each face'\n";
    EXPECT_EQ(RunCommand(std::string(BRICKMOR_PYTHON) + " -W ignore " + script + " " + path), 0);
}

TEST_F(StlExporterTest, AbandonedWriterLeavesNoFileAndKeepsAnOlderOne) {
    const std::string path = PathOf("keep.stl");
    std::ofstream(path) << "old";
    StlExporter writer(path);
    writer.WriteMesh(ExportMesh(Primitives::Cube()));
    writer.Abandon();
    writer.Dispose();
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"keep.stl"}) << "no temporary file left";

    StlExporter replaced(path);
    replaced.Dispose();
    EXPECT_EQ(ReadBytes(path).size(), 84u) << "an existing file is replaced, not appended to";
}
