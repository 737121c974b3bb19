/*
 * Checks the OBJ and MTL text that ObjExporter writes, first line by line and then through
 * tinyobjloader as an independent reader. Helpers build materials and scene objects; many tests
 * send the text to string streams through ObjStrings, whose Lines() disposes the writer before
 * splitting the text, while others write real files and read them back. The expected numbers rest
 * on two traits of the writer: indices count from 1 in order of first use, and under
 * RightHandedYUp z is negated and the last two corners of a triangle swap places.
 */
#include <tiny_obj_loader.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <map>
#include <set>
#include <sstream>

#include "engine/math/FloatText.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "export/NorvixExporter.h"
#include "export/ObjExporter.h"
#include "tests/export/ExportTestSupport.h"

using namespace exporttest;

namespace {

std::shared_ptr<Material> MakeMaterial(const std::string& name, Color color = Color::white,
                                       const std::string& shader = "Standard") {
    auto m = std::make_shared<Material>(shader);
    m->SetName(name);
    m->SetColor(color);
    return m;
}

// Gives the object the mesh in a filter and its materials, matched to sub-meshes by position, in a
// renderer. Tests may drop the returned pointer and look the object up again by name.
GameObject* MakeObject(const std::string& name, std::shared_ptr<Mesh> mesh,
                       std::vector<std::shared_ptr<Material>> materials = {}, Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    object->AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(materials));
    return object;
}

// Skips the keyword and reads floats until extraction fails, so "v 0.5 0.5 -0.5" gives {0.5, 0.5,
// -0.5}. The stream is set to the classic locale because a new one takes the global locale, which
// may expect a decimal comma.
std::vector<float> Numbers(const std::string& line) {
    std::istringstream in(line.substr(line.find(' ') + 1));
    in.imbue(std::locale::classic());
    std::vector<float> v;
    float f;
    while (in >> f) v.push_back(f);
    return v;
}

// Writes the meshes through constructor 2 into strings.
struct ObjStrings {
    // Declared before the writer, which is handed both streams: members are destroyed in reverse
    // order, so the streams outlive it.
    std::ostringstream obj, mtl;
    ObjExporter writer;
    explicit ObjStrings(AxisConvention axes = AxisConvention::RightHandedYUp, std::string file = "")
        : writer(ExportOptions(ObjExporter::Format(), std::move(file), 1.0f, axes), obj, &mtl) {}
    // Dispose comes first so that the text is complete when it is split; write all meshes before
    // calling this.
    std::vector<std::string> Lines() {
        writer.Dispose();
        return exporttest::Lines(obj.str());
    }
};

}  // namespace

class ObjExporterTest : public ExportTest {};

TEST_F(ObjExporterTest, CubeSharesPositionsAndFlipsZAndWinding) {
    auto cube = Primitives::Cube();
    ASSERT_EQ(cube->vertexCount(), 24);
    ObjStrings out;
    out.writer.WriteMesh(ExportMesh(cube));
    const auto lines = out.Lines();

    std::set<std::pair<float, float>> distinctUv;
    for (const Vector2& uv : cube->uv()) distinctUv.insert({uv.x, uv.y});
    EXPECT_EQ(CountPrefix(lines, "v "), 8u) << "corners shared by position";
    EXPECT_EQ(CountPrefix(lines, "vt "), distinctUv.size());
    EXPECT_EQ(CountPrefix(lines, "vn "), 6u);
    ASSERT_EQ(CountPrefix(lines, "f "), 12u);
    EXPECT_EQ(lines[0], "o Cube") << "a bare mesh is named after the mesh; no header without a file name";

    std::vector<std::vector<float>> v;
    for (const auto& l : lines)
        if (l.rfind("v ", 0) == 0) v.push_back(Numbers(l));
    const std::vector<int> tris = cube->triangles();
    // Counts only f lines, so face t is compared with mesh triangle t and the triangle order is
    // checked too.
    std::size_t t = 0;
    for (const auto& l : lines) {
        if (l.rfind("f ", 0) != 0) continue;
        std::istringstream in(l.substr(2));
        std::string corner;
        // Negating z mirrors the model and would turn its faces inside out; reversing the winding
        // turns them back. Mesh corners (a, b, c) are therefore expected as a, c, b.
        const int order[3] = {0, 2, 1};
        for (int k = 0; k < 3; ++k) {
            in >> corner;
            ASSERT_EQ(std::count(corner.begin(), corner.end(), '/'), 2) << "f a/b/c form: " << corner;
            const int pos = std::stoi(corner.substr(0, corner.find('/')));
            const Vector3 want = cube->vertices()[std::size_t(tris[3 * t + std::size_t(order[k])])];
            const auto& got = v.at(std::size_t(pos - 1));
            EXPECT_EQ(got[0], want.x);
            EXPECT_EQ(got[1], want.y);
            EXPECT_EQ(got[2], -want.z) << "z negated";
        }
        ++t;
    }
}

// The writer visits the mesh corners as 0, 2, 1, yet the faces read 1 2 3: an index is given out
// when a corner is first used. Taking it from the mesh's vertex number would give "f 1 3 2".
TEST_F(ObjExporterTest, FaceCornersNameOnlyWhatTheMeshHas) {
    struct Case {
        bool normals, uvs;
        const char* face;
        const char* why;
    };
    const Case cases[] = {
        {false, false, "f 1 2 3", "positions only"},
        {false, true, "f 1/1 2/2 3/3", "uvs only"},
        {true, false, "f 1//1 2//2 3//3", "normals only: a double slash"},
        {true, true, "f 1/1/1 2/2/2 3/3/3", "all three"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto mesh = MakeMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
        // Three different normals, and below three different uvs, since equal ones would share an
        // index and the expected faces would not count up.
        if (c.normals) mesh->SetNormals({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        if (c.uvs) mesh->SetUV({{0, 0}, {0, 1}, {1, 0}});
        ObjStrings out;
        out.writer.WriteMesh(ExportMesh(mesh));
        const auto lines = out.Lines();
        EXPECT_EQ(lines.back(), c.face);
    }
}

// OBJ indices run through the whole file, not per group, so reuse has to work across WriteMesh
// calls. The left-handed axes keep the corners in mesh order, which lets the face lines be read
// straight off the index lists.
TEST_F(ObjExporterTest, LaterMeshesReuseEarlierIndicesAndNamesStayUnique) {
    GameObject* car = MakeObject("Car(Clone)", MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
    MakeObject("Wheel", MakeMesh({{1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {0, 1, 2}), {}, car->transform());
    MakeObject("Wheel", MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}), {}, car->transform());
    auto gear = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, "Gear");

    ObjStrings out(AxisConvention::LeftHandedYUp);
    const std::vector<ExportObject> objects = {car, gear, gear};
    EXPECT_EQ(NorvixExporter::ExportAll(out.writer, objects, false), 3);
    const auto lines = out.Lines();

    std::vector<std::string> groups;
    for (const auto& l : lines)
        if (l.rfind("o ", 0) == 0) groups.push_back(l);
    // The Wheel created last is visited first and keeps the plain name; the one created first gets
    // ":1".
    EXPECT_EQ(groups, (std::vector<std::string>{"o Car", "o Car/Wheel", "o Car/Wheel:1", "o Gear", "o Gear:1"}))
        << "the object first, then children from the last; (Clone) dropped";
    EXPECT_EQ(CountPrefix(lines, "v "), 4u) << "only (5,5,5) is new after the first mesh";
    // The last child is visited first: its mesh lies wholly on the parent's positions.
    const auto lastChild = std::find(lines.begin(), lines.end(), "o Car/Wheel");
    ASSERT_NE(lastChild, lines.end());
    EXPECT_EQ(*(lastChild + 1), "f 1 2 3");
    const auto firstChild = std::find(lines.begin(), lines.end(), "o Car/Wheel:1");
    ASSERT_NE(firstChild, lines.end());
    EXPECT_EQ(*(firstChild + 1), "v 5 5 5");
    // Car already wrote (1,0,0) and (0,1,0) as 2 and 3, and (5,5,5) becomes number 4.
    EXPECT_EQ(*(firstChild + 2), "f 2 3 4");
    EXPECT_EQ(lines.back(), "f 1 2 3");
}

// The rows run in order against one writer, so each result depends on the names above it. A run of
// white space becomes one underscore. Metal_2 takes number 2 of the base name Metal, so the next
// Metal becomes Metal_3 and the one after it Metal_4, while a second Metal_2 becomes Metal_2_1.
// Tile_x has no number at its end, so its repeat just gets _1.
TEST_F(ObjExporterTest, MaterialNamesAreUniqueInTheFile) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"Red Paint", "Red_Paint"}, {"Red Paint", "Red_Paint_1"}, {"Metal_2", "Metal_2"},
        {"Metal", "Metal_3"},       {"Metal_2", "Metal_2_1"},     {"Metal", "Metal_4"},
        {"Glass \t Pane", "Glass_Pane"}, {"Tile_x", "Tile_x"}, {"Tile_x", "Tile_x_1"},
    };
    ObjStrings out;
    // Keeps every material alive to the end, so no two rows can share an address.
    std::vector<std::shared_ptr<Material>> kept;
    for (const auto& [name, want] : table) {
        SCOPED_TRACE(name + " -> " + want);
        kept.push_back(MakeMaterial(name));
        EXPECT_EQ(out.writer.MaterialName(kept.back()), want);
    }
    EXPECT_EQ(out.writer.MaterialName(kept[0]), "Red_Paint") << "a material keeps its name";
    // Called only to dispose the writer, which completes the MTL text. No mesh was written: asking
    // for a material's name is enough to give it an entry.
    out.Lines();
    EXPECT_EQ(CountPrefix(Lines(out.mtl.str()), "newmtl "), table.size()) << "each material written once";
}

// Kd holds red, green and blue. Alpha appears as d only for Fade, which has _Mode 2, and the
// specular shader adds Ks from _SpecColor and Ns from _Glossiness, where 0.5 gives 500.
TEST_F(ObjExporterTest, MtlEntriesFollowShaderAndMode) {
    auto opaque = MakeMaterial("Opaque", {0.5f, 0.25f, 1, 1});
    auto fade = MakeMaterial("Fade", {1, 0, 0, 0.5f});
    fade->SetFloat("_Mode", 2);
    auto shiny = MakeMaterial("Shiny", {0, 0, 0, 1}, "Standard (Specular setup)");
    shiny->SetColor("_SpecColor", {0.2f, 0.3f, 0.4f, 1});
    shiny->SetFloat("_Glossiness", 0.5f);
    auto cutout = MakeMaterial("Cutout");
    cutout->SetFloat("_Mode", 1);

    auto mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
    // Only sub-mesh 0 gets triangles: 1 to 3 have a material but no face, and 4 has neither.
    mesh->SetSubMeshCount(5);
    mesh->SetTriangles({0, 1, 2}, 0);
    MakeObject("Part", mesh, {opaque, fade, shiny, cutout});  // the fifth sub-mesh has no material

    ObjStrings out;
    const std::vector<ExportObject> objects = {GameObject::Find("Part")};
    NorvixExporter::ExportAll(out.writer, objects, false);
    const auto lines = out.Lines();
    EXPECT_EQ(CountPrefix(lines, "usemtl "), 4u) << "also for sub-meshes without triangles; none past the materials";
    EXPECT_EQ(out.mtl.str(),
              "newmtl Opaque\nKd 0.5 0.25 1\n\n"
              "newmtl Fade\nKd 1 0 0\nd 0.5\n\n"
              "newmtl Shiny\nKd 0 0 0\nKs 0.2 0.3 0.4\nNs 500\n\n"
              "newmtl Cutout\nKd 1 1 1\n\n");
}

// Only the last extension is replaced, so car.txt.obj goes with car.txt.mtl, and mtllib gives the
// name without its directory.
TEST_F(ObjExporterTest, FileHeaderNamesTheMaterialFileBesideIt) {
    const std::string path = PathOf("out/car.txt.obj");
    ObjExporter writer(ExportOptions(ObjExporter::Format(), path, 1.0f));
    writer.Dispose();
    EXPECT_EQ(ReadText(path), "mtllib car.txt.mtl\n\n");
    EXPECT_TRUE(std::filesystem::exists(PathOf("out/car.txt.mtl")));
    EXPECT_EQ(ReadText(PathOf("out/car.txt.mtl")), "");
}

TEST_F(ObjExporterTest, NumbersDoNotFollowACommaDecimalLocale) {
    const auto write = [&] {
        auto mesh = MakeMesh({{0.5f, -1.25f, 1e-5f}, {123.4567f, 2, 1.234568e8f}, {0, 0.1f, 3}}, {0, 1, 2});
        mesh->SetUV({{0.5f, 0.25f}, {1, 0}, {0.75f, 1}});
        MakeObject("Part", mesh, {MakeMaterial("Paint", {0.5f, 0.25f, 1, 1})});
        ObjStrings out;
        const std::vector<ExportObject> objects = {GameObject::Find("Part")};
        NorvixExporter::ExportAll(out.writer, objects, false);
        out.writer.Dispose();
        // Both runs create an object named Part and look it up by name, so the scene is reset in
        // between.
        Engine::Reset();
        return out.obj.str() + out.mtl.str();
    };
    const std::string plain = write();
    // This sets the C locale, which printf and strtof follow; std::locale::global below sets the
    // one that new C++ streams take. Numbers could be formatted through either, so both are
    // switched.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is installed";
    const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
    const std::string german = write();
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(german, plain);
    EXPECT_NE(plain.find("v 0.5 -1.25 -1E-05"), std::string::npos) << plain;
    EXPECT_NE(plain.find("v 123.4567 2 -1.234568E+08"), std::string::npos);
    EXPECT_NE(plain.find("Kd 0.5 0.25 1"), std::string::npos);
}

TEST_F(ObjExporterTest, TinyObjLoaderReadsASmallScene) {
    auto red = MakeMaterial("Red", {1, 0, 0, 1});
    auto blue = MakeMaterial("Blue", {0, 0, 1, 1});
    auto cube = Primitives::Cube();  // normals and uvs
    auto plain = MakeMesh({{3, 0, 0}, {4, 0, 0}, {3, 1, 0}, {4, 1, 0}}, {});
    plain->SetSubMeshCount(2);
    plain->SetTriangles({0, 2, 1}, 0);
    plain->SetTriangles({1, 2, 3}, 1);
    MakeObject("Box", cube, {red});
    MakeObject("Sheet", plain, {red, blue});

    NorvixExporter* exporter = GameObject::Create("Exporter")->AddComponent<NorvixExporter>();
    exporter->SetFilename("scene.obj");
    exporter->ObjectsToExport = {GameObject::Find("Box"), GameObject::Find("Sheet")};
    exporter->Export();
    // The message is evaluated only when the assertion fails, so warnings[0] is not read from an
    // empty list.
    ASSERT_TRUE(warnings.empty()) << warnings[0];

    tinyobj::ObjReader reader;
    tinyobj::ObjReaderConfig config;
    config.triangulate = false;
    ASSERT_TRUE(reader.ParseFromFile(PathOf("scene.obj"), config)) << reader.Error();
    EXPECT_TRUE(reader.Warning().empty()) << reader.Warning();
    const auto& attrib = reader.GetAttrib();
    EXPECT_EQ(attrib.vertices.size() / 3, 8u + 4u);
    EXPECT_EQ(attrib.normals.size() / 3, 6u);
    const auto& shapes = reader.GetShapes();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].name, "Box");
    EXPECT_EQ(shapes[0].mesh.num_face_vertices.size(), 12u);
    EXPECT_EQ(shapes[1].name, "Sheet");
    EXPECT_EQ(shapes[1].mesh.num_face_vertices.size(), 2u);
    // tinyobjloader marks an absent index with -1. The box before the sheet has both kinds, so
    // this also shows that nothing carries over.
    for (const auto& index : shapes[1].mesh.indices) {
        EXPECT_EQ(index.normal_index, -1) << "the sheet has no normals";
        EXPECT_EQ(index.texcoord_index, -1) << "nor uvs";
    }
    const auto& materials = reader.GetMaterials();
    ASSERT_EQ(materials.size(), 2u) << "Red is shared and written once";
    EXPECT_EQ(materials[0].name, "Red");
    EXPECT_EQ(materials[1].name, "Blue");
    EXPECT_FLOAT_EQ(materials[1].diffuse[2], 1.0f);
    EXPECT_EQ(shapes[1].mesh.material_ids, (std::vector<int>{0, 1}));
}

// Positive volume and outward normals would also hold for a model that was mirrored and had its
// winding reversed. The L fixture closes that gap: its second cell lies to the right of the first
// and its third lies forward of it, so the two offsets show where each axis went.
TEST_F(ObjExporterTest, TinyObjLoaderSeesOutwardFacesAndTheModelUnmirroredUnderEveryAxisConvention) {
    struct Case {
        AxisConvention axes;
        Vector3 firstCentre, right, forward;
    };
    const Case cases[] = {
        {AxisConvention::LeftHandedYUp, {0, 0.5f, 0}, {1, 0, 0}, {0, 0, 1}},   // engine space as it stands
        {AxisConvention::RightHandedYUp, {0, 0.5f, 0}, {1, 0, 0}, {0, 0, -1}},  // forward becomes -z
        {AxisConvention::RightHandedZUp, {0, 0, 0.5f}, {1, 0, 0}, {0, 1, 0}},   // up becomes +z, forward +y
    };
    const auto at = [](const std::vector<float>& values, int index) {
        const auto i = static_cast<std::size_t>(3 * index);
        return Vector3(values[i], values[i + 1], values[i + 2]);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axes));
        const std::string path = PathOf("shapes.obj");
        {
            ObjExporter writer(ExportOptions(ObjExporter::Format(), path, 1.0f, c.axes));
            writer.WriteMesh(ExportMesh(Primitives::Cube({2, 4, 6})));
            writer.WriteMesh(ExportMesh(LFixture(true)));
            writer.Dispose();
        }
        tinyobj::ObjReader reader;
        ASSERT_TRUE(reader.ParseFromFile(path)) << reader.Error();
        const auto& attrib = reader.GetAttrib();
        const auto& shapes = reader.GetShapes();
        ASSERT_EQ(shapes.size(), 2u);
        double volume[2] = {0, 0};
        Vector3 centres[3];
        for (std::size_t s = 0; s < 2; ++s) {
            const auto& indices = shapes[s].mesh.indices;
            for (std::size_t f = 0; f * 3 < indices.size(); ++f) {
                Vector3 p[3], n;
                for (std::size_t k = 0; k < 3; ++k) {
                    const tinyobj::index_t& i = indices[3 * f + k];
                    p[k] = at(attrib.vertices, i.vertex_index);
                    n += at(attrib.normals, i.normal_index);
                    // The L comes cell by cell with 12 triangles each, so f / 12 is the cell, and
                    // its 12 * 3 corners each add 1/36 to the centre.
                    if (s == 1) centres[f / 12] += p[k] / 36.0f;
                }
                const Vector3 cross = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
                EXPECT_GT(Vector3::Dot(cross, n), 0.0f) << "normals against the winding, shape " << s << " face " << f;
                // Signed volume of the tetrahedron between the origin and the face. Over a closed
                // surface these add up to the enclosed volume, positive when the faces wind
                // outward.
                volume[s] += Vector3::Dot(p[0], Vector3::Cross(p[1], p[2])) / 6.0;
            }
        }
        EXPECT_NEAR(volume[0], 48.0, 1e-3);
        EXPECT_NEAR(volume[1], 3.0, 1e-3);
        EXPECT_LT(Vector3::Distance(centres[0], c.firstCentre), 1e-5f) << "up";
        EXPECT_LT(Vector3::Distance(centres[1] - centres[0], c.right), 1e-5f) << "right";
        EXPECT_LT(Vector3::Distance(centres[2] - centres[0], c.forward), 1e-5f) << "forward";
    }
}

TEST_F(ObjExporterTest, ALargeMeshSpanningManyWritesReadsBackWhole) {
    // About 2 MB of text: it leaves the writer in several writes, and no line may be split or lost between them.
    const int n = 150;
    // 150 * 150 gives 22500 vertices, no two with the same x and z, so none merge and the v count
    // must equal the vertex count.
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) vertices.push_back({x * 0.37f, std::sin(x * 0.1f) * 3.3f, z * -1.13f});
    for (int z = 0; z + 1 < n; ++z) {
        for (int x = 0; x + 1 < n; ++x) {
            const int a = z * n + x;
            triangles.insert(triangles.end(), {a, a + n, a + n + 1, a, a + n + 1, a + 1});
        }
    }
    ObjStrings out;
    out.writer.WriteMesh(ExportMesh(MakeMesh(vertices, triangles, "Grid")));
    const std::vector<std::string> lines = out.Lines();
    // Guards the premise: a short text might leave the writer in one piece and prove nothing.
    ASSERT_GT(out.obj.str().size(), 1u << 20);
    EXPECT_EQ(CountPrefix(lines, "v "), vertices.size());
    EXPECT_EQ(CountPrefix(lines, "f "), triangles.size() / 3);
    EXPECT_EQ(out.obj.str().back(), '\n');

    tinyobj::ObjReader reader;
    ASSERT_TRUE(reader.ParseFromString(out.obj.str(), "")) << reader.Error();
    const auto& attrib = reader.GetAttrib();
    ASSERT_EQ(attrib.vertices.size(), 3 * vertices.size());
    // RightHandedYUp: z negated; each number as its 7-digit text reads back.
    const auto seven = [](float f) { return std::strtof(FloatText::General(f).c_str(), nullptr); };
    // Compared as sets because the file lists positions by first use in a face, not in mesh order.
    // Zero and negative zero compare equal here.
    std::set<std::array<float, 3>> expected;
    for (const Vector3& v : vertices) expected.insert({seven(v.x), seven(v.y), seven(-v.z)});
    std::set<std::array<float, 3>> read;
    for (std::size_t i = 0; i < attrib.vertices.size(); i += 3)
        read.insert({attrib.vertices[i], attrib.vertices[i + 1], attrib.vertices[i + 2]});
    EXPECT_EQ(read, expected);
    EXPECT_EQ(reader.GetShapes().at(0).mesh.indices.size(), triangles.size());
}
