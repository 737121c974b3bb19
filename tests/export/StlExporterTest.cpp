/*
 * Checks binary STL output byte by byte, reads it back through StlExporter::Import, and has
 * numpy-stl judge it from outside. PutFloat, Record and File assemble the expected bytes
 * independently of the exporter. A writer puts out the header with a zero count, appends a record
 * per triangle and fills in the count on Dispose, so a test has to dispose the writer before it
 * compares or reads the result. The last tests cover a writer that is abandoned and one that
 * replaces an existing file.
 */
#include <bit>
#include <cstring>
#include <limits>
#include <sstream>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "export/StlExporter.h"
#include "tests/export/ExportTestSupport.h"

using namespace exporttest;

namespace {

// Low byte first on any host: 1.0f is 0x3F800000 and becomes 00 00 80 3F. Copying the bits keeps
// negative zero and NaN as they are.
void PutFloat(std::vector<std::uint8_t>& out, float v) {
    const auto u = std::bit_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// Twelve floats and two zero bytes make the 50 bytes of one facet.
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

// An 80-byte zero header, the count with its low byte first, then the records, so n facets take 84
// + 50 * n bytes. The count is not checked against the records.
std::vector<std::uint8_t> File(std::uint32_t count, const std::vector<std::uint8_t>& records) {
    std::vector<std::uint8_t> f(80, 0);
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<std::uint8_t>(count >> (8 * i)));
    f.insert(f.end(), records.begin(), records.end());
    return f;
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<std::uint8_t> Bytes(const std::stringstream& s) {
    const std::string t = s.str();
    return {t.begin(), t.end()};
}

}  // namespace

class StlExporterTest : public ExportTest {};

TEST_F(StlExporterTest, OneTriangleHasTheGoldenBytesUnderEachAxisConvention) {
    // Negating a zero z sets its sign bit, and the comparison is by bytes, so plain 0 would not
    // match.
    const float nz = -0.0f;
    struct Case {
        AxisConvention axes;
        bool meshNormals;
        std::vector<std::uint8_t> record;
        const char* why;
    };
    // The normal follows the corners as written. In engine space (0,1,0) x (1,0,0) is (0,0,-1);
    // with z up the corners become (1,0,0) and (0,0,1), whose cross product is (0,-1,0).
    const Case cases[] = {
        {AxisConvention::LeftHandedYUp, false, Record({0, 0, -1}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}),
         "engine space: corners as given, computed normal"},
        {AxisConvention::RightHandedYUp, false, Record({0, 0, 1}, {0, 0, nz}, {1, 0, nz}, {0, 1, nz}),
         "z negated (to -0), corners 0 2 1"},
        {AxisConvention::RightHandedZUp, false, Record({0, -1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}),
         "(x, z, y), corners 0 2 1"},
        {AxisConvention::RightHandedZUp, true, Record({0, -1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}),
         "mesh normals (0,0,-1) mapped agree with the computed normal"},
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
    // The count sits at bytes 80 to 83 and stays zero while triangles are still being added.
    EXPECT_EQ(out.str().substr(80, 4), std::string(4, '\0'));
    writer.Dispose();
    EXPECT_EQ(writer.TriangleCount(), 24u);
    EXPECT_EQ(out.str().size(), 84u + 50u * 24u);
    EXPECT_EQ(Bytes(out)[80], 24);
    // Patching the count moves the write position back, so a caller who wants to append must first
    // seek to the end.
    EXPECT_EQ(out.tellp(), 84) << "a caller's stream stays open at offset 84";
    writer.Dispose();  // a second Dispose changes nothing
    EXPECT_EQ(out.str().size(), 84u + 50u * 24u);

    const std::string empty = PathOf("empty.stl");
    StlExporter file(empty);
    file.Dispose();
    EXPECT_EQ(ReadBytes(empty), File(0, {}));
}

TEST_F(StlExporterTest, ScaleDoublesCornersAndDegenerateTrianglesGetZeroNormal) {
    // The second triangle's corners lie on one line, so its cross product is zero and it has no
    // direction to normalise. The first keeps a normal of length 1 although its corners double.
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
    // STL has no shared vertices, so the cube's 36 triangle corners come back as 36 vertices with
    // indices 0, 1, 2 and so on.
    ASSERT_EQ(read.vertexCount(), static_cast<int>(tris.size()));
    const std::vector<int> readTris = read.triangles();
    for (std::size_t i = 0; i < tris.size(); ++i) {
        EXPECT_EQ(readTris[i], static_cast<int>(i));
        EXPECT_TRUE(read.vertices()[i].ExactlyEquals(cube->vertices()[static_cast<std::size_t>(tris[i])]));
        // All three corners get their facet's normal, which equals the cube's own vertex normals
        // because its faces are flat.
        EXPECT_TRUE(read.normals()[i] == cube->normals()[static_cast<std::size_t>(tris[i])]) << "facet normal";
    }

    struct Case {
        std::string bytes;
        const char* why;
    };
    const std::string full = out.str();
    // One whole record, 134 bytes, with the low byte of the count changed to 2.
    std::string saysTwo = full.substr(0, 84 + 50);
    saysTwo[80] = 2;
    const Case broken[] = {
        {full.substr(0, 84).replace(80, 4, std::string(4, '\0')), "count 0"},
        {saysTwo, "count 2 but one record"},
        {full.substr(0, 50), "shorter than the header"},
        {std::string(80, '\0') + "\xFF\xFF\xFF\xFF", "a huge count with no records"},
        {Text(File(1, Record({0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, std::numeric_limits<float>::quiet_NaN(), 0}))),
         "a NaN corner"},
        {Text(File(1, Record({0, 0, 1}, {0, 0, 0}, {-std::numeric_limits<float>::infinity(), 0, 0}, {0, 1, 0}))),
         "an infinite corner"},
    };
    for (const Case& c : broken) {
        SCOPED_TRACE(c.why);
        // Holds one marker vertex, so a refused import that had already cleared or filled the mesh
        // would show.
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
    // A missing file throws here, while the stream overload above reports broken data by returning
    // false.
    EXPECT_THROW(StlExporter::Import(PathOf("missing.stl"), "X"), std::runtime_error);
}

namespace {

// numpy-stl reads each file; every check is about the file as a right-hand-rule tool sees it.
// Each argument is "path,volume" or, for the L fixture, "path,volume" and nine more numbers: the centre of
// its first cell, then the offsets of its second and third cells from that centre.
constexpr const char* kNumpyCheck = R"(import sys, numpy
from stl import mesh
for arg in sys.argv[1:]:
    path, volume, *cells = arg.split(',')
    m = mesh.Mesh.from_file(path, calculate_normals=False)
    v = m.vectors.astype(numpy.float64)
    got, _, _ = m.get_mass_properties()
    assert abs(got - float(volume)) < 1e-3, (path, 'volume', got)
    cross = numpy.cross(v[:, 1] - v[:, 0], v[:, 2] - v[:, 0])
    dots = numpy.sum(m.normals * cross, axis=1)
    assert (dots > 0).all(), (path, 'stored normals against the winding', dots)
    if cells:
        want = numpy.array([float(a) for a in cells]).reshape(3, 3)
        c = [v[12 * k:12 * (k + 1)].reshape(-1, 3).mean(axis=0) for k in range(3)]
        got = numpy.array([c[0], c[1] - c[0], c[2] - c[0]])
        assert numpy.allclose(got, want, atol=1e-5), (path, got)
)";

// Puts a comma before every value, so the result can follow the volume directly: 0.5 gives
// ",0.500000". std::to_string follows the C locale, and a decimal comma would upset the script's
// split.
std::string Joined(std::initializer_list<float> values) {
    std::string s;
    for (const float v : values) s += "," + std::to_string(v);
    return s;
}

}  // namespace

TEST_F(StlExporterTest, NumpyStlSeesOutwardFacesAndTheModelUnmirroredUnderEveryAxisConvention) {
    struct Case {
        AxisConvention axes;
        Vector3 firstCentre, right, forward;
    };
    const Case cases[] = {
        {AxisConvention::LeftHandedYUp, {0, 0.5f, 0}, {1, 0, 0}, {0, 0, 1}},  // engine space as it stands
        {AxisConvention::RightHandedYUp, {0, 0.5f, 0}, {1, 0, 0}, {0, 0, -1}},  // forward becomes -z
        {AxisConvention::RightHandedZUp, {0, 0, 0.5f}, {1, 0, 0}, {0, 1, 0}},  // up becomes +z, forward +y
    };
    // Collects two files for each of three conventions with and without mesh normals, 12 in all,
    // so Python starts only once. Arguments are joined by spaces and split at commas, so a path
    // may contain neither.
    std::string args;
    for (const Case& c : cases) {
        for (const bool withNormals : {true, false}) {
            // Gives every combination its own file name, since all files must still exist when the
            // script runs.
            const std::string tag = std::to_string(static_cast<int>(c.axes)) + (withNormals ? "n" : "c");
            auto box = Primitives::Cube({2, 4, 6});
            if (!withNormals) box->SetNormals({});
            const std::string boxPath = PathOf("box" + tag + ".stl");
            StlExporter boxWriter(boxPath, 1.0f, c.axes);
            boxWriter.WriteMesh(ExportMesh(box));
            boxWriter.Dispose();
            args += " " + boxPath + ",48";

            const std::string lPath = PathOf("l" + tag + ".stl");
            StlExporter lWriter(lPath, 1.0f, c.axes);
            lWriter.WriteMesh(ExportMesh(LFixture(withNormals)));
            lWriter.Dispose();
            args += " " + lPath + ",3" +
                    Joined({c.firstCentre.x, c.firstCentre.y, c.firstCentre.z, c.right.x, c.right.y, c.right.z,
                            c.forward.x, c.forward.y, c.forward.z});
        }
    }
    const std::string script = PathOf("check.py");
    // The temporary stream is flushed and closed at the end of this statement, before Python opens
    // the script.
    std::ofstream(script) << kNumpyCheck;
    // A failed assert in the script ends Python with a non-zero exit status.
    EXPECT_EQ(RunCommand(std::string(BRICKMOR_PYTHON) + " -W ignore " + script + args), 0);
}

TEST_F(StlExporterTest, AbandonedWriterLeavesNoFileAndKeepsAnOlderOne) {
    const std::string path = PathOf("keep.stl");
    std::ofstream(path) << "old";
    StlExporter writer(path);
    writer.WriteMesh(ExportMesh(Primitives::Cube()));
    // Dispose still follows, to show that it does not put the abandoned output in place after all.
    writer.Abandon();
    writer.Dispose();
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"keep.stl"}) << "no temporary file left";

    StlExporter replaced(path);
    replaced.Dispose();
    EXPECT_EQ(ReadBytes(path).size(), 84u) << "an existing file is replaced, not appended to";
}
