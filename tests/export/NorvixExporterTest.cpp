/*
 * Tests the exporter component from choosing a format and a destination, through collecting meshes
 * from the scene, to the files and warnings it leaves. Destination and refusal tests run whole
 * exports in the fixture's folder, while the walk and coordinate tests put a recording writer in
 * place of a real format and look at what reaches it. Many tests are tables of cases sharing one
 * fixture, so their loops reset the scene and warnings before building new objects.
 */
#include <map>
#include <stdexcept>

#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "export/CountingExporter.h"
#include "export/ExportFormat.h"
#include "export/ExportFormatRegistry.h"
#include "export/NorvixExportMarker.h"
#include "export/NorvixExporter.h"
#include "tests/export/ExportTestSupport.h"

using namespace exporttest;

namespace {

// The renderer matters: by default the collecting walk leaves out an object that has a mesh but no
// enabled renderer. A null mesh gives an object with neither component.
GameObject* MakeObject(const std::string& name, std::shared_ptr<Mesh> mesh, Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    if (mesh) {
        object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        object->AddComponent<MeshRenderer>();
    }
    return object;
}

// Remembers every mesh handed over, and opens the base's coordinate helpers.
class RecordingWriter final : public MeshExportWriter {
public:
    explicit RecordingWriter(AxisConvention axes = AxisConvention::LeftHandedYUp, float scale = 1.0f)
        : MeshExportWriter(ExportOptions(CountingExporter::Format(), "", scale, axes)) {}
    void WriteMesh(ExportMesh mesh) override { meshes.push_back(std::move(mesh)); }
    void Dispose() override {}
    std::vector<std::string> Sources() const {
        std::vector<std::string> names;
        // A mesh collected from an object is listed under the object's name. One handed over
        // directly has no source and appears under its own name after a dash, as in "-Gear".
        for (const auto& m : meshes) names.push_back(m.Source() ? m.Source()->name() : "-" + m.Mesh().name());
        return names;
    }
    using MeshExportWriter::RemapTriangles;
    using MeshExportWriter::TransformDirection;
    using MeshExportWriter::TransformVertex;
    std::vector<ExportMesh> meshes;
};

}  // namespace

class NorvixExporterTest : public ExportTest {
protected:
    NorvixExporter* MakeExporter(std::string destination, std::vector<ExportObject> objects) {
        // The exporter lives in the current scene, so a test that resets the engine has to call
        // this again afterwards.
        auto* exporter = GameObject::Create("Exporter")->AddComponent<NorvixExporter>();
        exporter->SetFilename(std::move(destination));
        exporter->ObjectsToExport = std::move(objects);
        return exporter;
    }
};

TEST_F(NorvixExporterTest, RegistryFindsFormatsByExtensionAndMethod) {
    const auto& formats = ExportFormatRegistry::Formats();
    std::vector<std::string> keys;
    for (const auto& [key, format] : formats) keys.push_back(key);
    // Comparing the whole list checks the order of the keys as well, and fails if a further format
    // gets registered.
    EXPECT_EQ(keys, (std::vector<std::string>{"obj", "schematic", "stl", "svg"})) << "the counting writer stays out";

    struct Case {
        const ExportFormat* found;
        const char* name;
        const char* why;
    };
    const Case cases[] = {
        {ExportFormatRegistry::FindByName("STL"), "STL", "names ignore case"},
        {ExportFormatRegistry::FindByName("schematic"), "Minecraft Schematic", "schematic"},
        {ExportFormatRegistry::FindByPath("Out/Car.OBJ"), "OBJ wavefront", "path extension, any case"},
        {ExportFormatRegistry::FindByPath("drawing..svg"), "Wireframe SVG", "leading dots removed"},
        {ExportFormatRegistry::FindByPath("car"), nullptr, "no extension"},
        {ExportFormatRegistry::FindByPath("dir.obj/car"), nullptr, "a folder's dot is no extension"},
        {ExportFormatRegistry::FindByName("ply"), nullptr, "not registered"},
        {ExportFormatRegistry::FindByName("counting"), nullptr, "the counting writer is not listed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A null name marks a lookup that must find nothing. In the other branch ASSERT stops the
        // test before a null format is dereferenced.
        if (c.name == nullptr) {
            EXPECT_EQ(c.found, nullptr);
        } else {
            ASSERT_NE(c.found, nullptr);
            EXPECT_EQ(c.found->Name(), c.name);
        }
    }
    const ExportFormat* stl = ExportFormatRegistry::FindByName("stl");
    EXPECT_EQ(stl->MimeType(), "application/sla");
    EXPECT_EQ(stl->DefaultAxes(), AxisConvention::RightHandedZUp);
    // The whole name is kept and the extension added after it, so car.txt does not turn into
    // car.stl. A matching extension in another case counts as present.
    EXPECT_EQ(stl->EnsureExtension("car.txt"), "car.txt.stl");
    EXPECT_EQ(stl->EnsureExtension("Car.STL"), "Car.STL");
    EXPECT_THROW(ExportFormatRegistry::Register(*stl), std::logic_error) << "one format per extension";
}

TEST_F(NorvixExporterTest, DestinationFollowsFolderAndExtensionRules) {
    struct Case {
        std::string destination;
        bool guess;
        std::string method;
        std::string file;  // "" when nothing may be written
        std::string warning;
        const char* why;
    };
    // With guessing on, the extension in the path is tried first and the method key is the
    // fallback. When both fail, the warning quotes the path's extension and not the key: car.txt
    // with ply reports .txt, while car with ply has nothing to quote and ends in a blank.
    const Case cases[] = {
        {"car", true, "stl", "car.stl", "", "guessing finds nothing, the method key finds STL"},
        {"Out/Car.OBJ", true, "stl", "Out/Car.OBJ", "", "OBJ found by extension in any case; name kept"},
        {"car.txt", true, "obj", "car.txt.obj", "", "the format's extension is appended"},
        {"car.obj", false, "stl", "car.obj.stl", "", "guessing off: the method decides"},
        {"car.txt", true, "ply", "", "NorvixExport: Unknown export method .txt", "unknown method"},
        {"car", true, "ply", "", "NorvixExport: Unknown export method ", "ends right after the blank"},
        {"", true, "stl", "", "NorvixExport: No destination file name is set.", "no destination"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The fixture's SetUp runs once for the whole table, so scene, warnings and folder are
        // reset by hand here. Without that, a file from an earlier case would make a refused
        // export look as if it had written something.
        Engine::Reset();
        warnings.clear();
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        NorvixExporter* exporter = MakeExporter(c.destination, {MakeObject("Box", Primitives::Cube())});
        exporter->GuessExportMethod = c.guess;
        exporter->ExportMethod = c.method;
        exporter->Export();
        if (c.file.empty()) {
            EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
            EXPECT_TRUE(FilesInDir().empty());
            continue;
        }
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        // A successful export stores the full path back into the exporter: car with the key stl
        // becomes the test folder's path followed by car.stl.
        EXPECT_EQ(exporter->DestinationFilename, PathOf(c.file));
        EXPECT_TRUE(std::filesystem::is_regular_file(PathOf(c.file)));

        exporter->Export();  // the second export writes the same full path
        // An unchanged name shows that neither the folder nor the extension is added a second
        // time.
        EXPECT_EQ(exporter->DestinationFilename, PathOf(c.file));
    }
}

TEST_F(NorvixExporterTest, EmptyExportsAreRefusedWithOneMessage) {
    // Two vertices without triangles count as an empty mesh. The shared pointer holds it outside
    // the scene, so it can serve several cases across engine resets.
    auto empty = MakeMesh({{0, 0, 0}, {1, 0, 0}}, {}, "Empty");
    struct Case {
        // A function instead of a finished list, because the objects have to be created after the
        // engine reset that starts each case.
        std::function<std::vector<ExportObject>()> objects;
        std::vector<std::string> messages;
        const char* why;
    };
    // The final messages tell three situations apart: no entry was accepted, entries were accepted
    // but no mesh was found, or the meshes found hold no triangles. The last has one wording for a
    // single mesh and another for several. A rejected entry adds its own message before the final
    // one.
    const Case cases[] = {
        {[] { return std::vector<ExportObject>{}; }, {"NorvixExport: There is nothing to export."}, "empty list"},
        {[] {
             return std::vector<ExportObject>{GameObject::Create("Lamp")->AddComponent<MeshRenderer>()};
         },
         {"NorvixExport: Not exporting object of type MeshRenderer (Lamp)", "NorvixExport: There is nothing to export."},
         "a built-in component is not an entry and is not counted"},
        {[] { return std::vector<ExportObject>{GameObject::Create("Wall")->AddComponent<BoxCollider>()}; },
         {"NorvixExport: Not exporting object of type BoxCollider (Wall)", "NorvixExport: There is nothing to export."},
         "only a collider"},
        {[] { return std::vector<ExportObject>{nullptr}; },
         {"NorvixExport: Not exporting null object", "NorvixExport: There is nothing to export."}, "null entry"},
        {[] { return std::vector<ExportObject>{GameObject::Create("Nothing")}; },
         {"NorvixExport: There are objects to export but none has a mesh."}, "object without mesh"},
        {[&] { return std::vector<ExportObject>{empty}; }, {"NorvixExport: The selected mesh is empty."}, "one mesh"},
        {[&] { return std::vector<ExportObject>{MakeObject("A", empty), MakeObject("B", empty)}; },
         {"NorvixExport: The selected meshes are all empty."}, "two meshes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Engine::Reset();
        warnings.clear();
        NorvixExporter* exporter = MakeExporter("out.obj", c.objects());
        exporter->Export();
        EXPECT_EQ(warnings, c.messages);
        EXPECT_TRUE(FilesInDir().empty()) << "no file";
        EXPECT_EQ(exporter->DestinationFilename, "out.obj") << "a refused export keeps the name";
    }

    // ExportEvenIfEmpty lifts the refusal: the same empty list now writes both files without a
    // warning. The name has no extension, so the method key supplies it, and the material file
    // takes the same base name.
    NorvixExporter* forced = MakeExporter("forced", {});
    forced->ExportMethod = "obj";
    forced->ExportEvenIfEmpty = true;
    warnings.clear();
    forced->Export();
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(ReadText(PathOf("forced.obj")), "mtllib forced.mtl\n\n");
    EXPECT_EQ(ReadText(PathOf("forced.mtl")), "");
}

TEST_F(NorvixExporterTest, FailedExportLeavesNoFile) {
    std::filesystem::create_directories(PathOf("taken.stl"));  // the rename cannot replace a folder
    NorvixExporter* exporter = MakeExporter("taken.stl", {MakeObject("Box", Primitives::Cube())});
    exporter->Export();
    ASSERT_EQ(warnings.size(), 1u);
    // Only the fixed start is compared, since the reason that follows can depend on the platform.
    EXPECT_EQ(warnings[0].rfind("NorvixExport: Export to " + PathOf("taken.stl") + " failed: ", 0), 0u) << warnings[0];
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"taken.stl"}) << "no temporary file is left";

    warnings.clear();
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the export starts.
    std::ofstream(PathOf("old.svg")) << "older drawing";
    NorvixExporter* drawing = MakeExporter("old.svg", {GameObject::Find("Box")});
    drawing->Export();  // there is no main camera
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no main camera"), std::string::npos) << warnings[0];
    // A failed export must leave an existing file with its old content, neither truncated nor
    // removed.
    EXPECT_EQ(ReadText(PathOf("old.svg")), "older drawing");
}

TEST_F(NorvixExporterTest, ExportAllAcceptsObjectsTransformsScriptsAndMeshes) {
    GameObject* a = MakeObject("A", Primitives::Cube());
    GameObject* b = MakeObject("B", Primitives::Cube());
    GameObject* c = MakeObject("C", Primitives::Cube());
    auto* script = c->AddComponent<NorvixExportMarker>();
    auto gear = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, "Gear");
    RecordingWriter writer;
    const std::vector<ExportObject> objects = {a, b->transform(), script, gear, a, b->GetComponent<MeshFilter>()};
    // The result counts accepted entries, not meshes. Of six entries the filter is refused, and
    // the second a still counts, which gives 5 although only four meshes are written.
    EXPECT_EQ(NorvixExporter::ExportAll(writer, objects, false), 5) << "entries accepted, the filter is not";
    // The order follows the list here, whereas AddObjects begins with the last entry.
    EXPECT_EQ(writer.Sources(), (std::vector<std::string>{"A", "B", "C", "-Gear"})) << "A is collected once";
    // A mesh passed without an object has no transform to take a matrix from, so it is written
    // with the identity.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(writer.meshes[3].Matrix().m[i], Matrix4x4::identity.m[i]);
}

// The blocks below share one scene, and markers added in one remain for the next, so their order
// matters. Each block makes a new writer because a writer skips objects it has already reached.
TEST_F(NorvixExporterTest, WalkFollowsMarkersChildrenAndActivity) {
    GameObject* root = MakeObject("Root", Primitives::Cube());
    GameObject* first = MakeObject("First", Primitives::Cube(), root->transform());
    MakeObject("Second", Primitives::Cube(), root->transform());
    MakeObject("Grandchild", Primitives::Cube(), first->transform());
    GameObject* hidden = MakeObject("Hidden", Primitives::Cube(), root->transform());
    hidden->SetActive(false);
    GameObject* other = MakeObject("Other", Primitives::Cube());
    // Bare has a mesh but no renderer, and Off has a disabled one: two ways to miss the default
    // renderer rule.
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube());
    GameObject* off = MakeObject("Off", Primitives::Cube());
    off->GetComponent<MeshRenderer>()->SetEnabled(false);

    {
        SCOPED_TRACE("the object, then children's subtrees from the last; inactive ones skipped");
        RecordingWriter writer;
        writer.AddObject(root);
        // Root's children are First, Second and Hidden. Taken from the last, Hidden is dropped as
        // inactive, Second follows, and First comes with its own subtree before anything else.
        EXPECT_EQ(writer.Sources(), (std::vector<std::string>{"Root", "Second", "First", "Grandchild"}));
    }
    {
        SCOPED_TRACE("Self false: the children only; marker's other objects from the last to the first");
        auto* marker = root->AddComponent<NorvixExportMarker>();
        marker->Self = false;
        marker->OtherObjects = {other, hidden, bare};
        RecordingWriter writer;
        writer.AddObject(root);
        // The children's subtrees come before the marker's other objects. Of those, bare is tried
        // first and fails, hidden is inactive, and only Other remains.
        EXPECT_EQ(writer.Sources(), (std::vector<std::string>{"Second", "First", "Grandchild", "Other"}))
            << "Bare needs a renderer, Hidden stays skipped";
    }
    {
        SCOPED_TRACE("the last marker decides; every marker's other objects are queued");
        // Root now carries two markers. The earlier one still says Self = false, but Root is
        // written again because the later one decides; its Children = false cuts off the subtree.
        auto* last = root->AddComponent<NorvixExportMarker>();
        last->RequireRenderer = false;
        last->Children = false;
        last->OtherObjects = {off};
        bare->AddComponent<NorvixExportMarker>()->RequireRenderer = false;
        RecordingWriter writer;
        writer.AddObject(root);
        // RequireRenderer = false on Root's marker does not pass to the objects that marker names,
        // so Off is left out. Bare was refused in the block above and passes now through its own
        // marker.
        EXPECT_EQ(writer.Sources(), (std::vector<std::string>{"Root", "Bare", "Other"}))
            << "each object's own markers decide for it: Off's renderer is disabled, Bare asks for none";
    }
    {
        SCOPED_TRACE("a list is visited from its last entry; an object reached twice is written once");
        RecordingWriter writer;
        std::vector<GameObject*> list = {off, bare, other, other};
        writer.AddObjects(list);
        // From the end: Other is written, its duplicate is skipped, Bare passes through the marker
        // added in the block above, and Off fails for its disabled renderer.
        EXPECT_EQ(writer.Sources(), (std::vector<std::string>{"Other", "Bare"}));
    }
}

TEST_F(NorvixExporterTest, SkinnedMeshIsWrittenInItsCurrentPose) {
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition({1, 2, 3});
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, "Skin"));
    RecordingWriter writer;
    writer.AddObject(body);
    ASSERT_EQ(writer.meshes.size(), 1u);
    // The writer must receive a mesh other than the renderer's shared one, yet with the same
    // number of vertices.
    EXPECT_NE(writer.meshes[0].SharedMesh(), skin->sharedMesh()) << "a baked snapshot";
    EXPECT_EQ(writer.meshes[0].VertexCount(), 3);
    // The local origin lands on the object's position, so the matrix handed over carries the
    // placement in the scene.
    EXPECT_TRUE(writer.meshes[0].Matrix().MultiplyPoint({0, 0, 0}) == Vector3(1, 2, 3));
}

TEST_F(NorvixExporterTest, CoordinatesFollowTheAxisConvention) {
    struct Case {
        AxisConvention axes;
        Vector3 point;
        std::array<int, 3> triangle;
        const char* why;
    };
    // Negating z or swapping y and z mirrors space, which would turn faces inside out. Exchanging
    // the last two corners makes up for it: 0, 1, 2 becomes 0, 2, 1, with the first corner kept.
    const Case cases[] = {
        {AxisConvention::LeftHandedYUp, {1, 2, 3}, {0, 1, 2}, "engine space unchanged"},
        {AxisConvention::RightHandedYUp, {1, 2, -3}, {0, 2, 1}, "z negated, winding reversed"},
        {AxisConvention::RightHandedZUp, {1, 3, 2}, {0, 2, 1}, "y and z swapped (a reflection), winding reversed"},
        {AxisConvention(7), {1, 3, 2}, {0, 2, 1}, "any other value maps as RightHandedZUp"},
    };
    const std::vector<int> indices = {0, 1, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RecordingWriter writer(c.axes);
        EXPECT_TRUE(writer.TransformVertex(Matrix4x4::identity, {1, 2, 3}).ExactlyEquals(c.point));
        // Zeros match none of the expected triangles, so a call that wrote nothing would fail.
        std::array<int, 3> out{};
        writer.RemapTriangles(indices, 0, out);
        EXPECT_EQ(out, c.triangle);
    }
    RecordingWriter scaled(AxisConvention::LeftHandedYUp, 2.0f);
    EXPECT_TRUE(scaled.TransformVertex(Matrix4x4::identity, {1, 2, 3}).ExactlyEquals({2, 4, 6}));
    // The direction (0, 3, 4) has length 5. The matrix scale of 5 would make it 25 and the
    // writer's scale of 2 would make it 50, so a length of 1 shows that the result is normalised.
    const Matrix4x4 big = Matrix4x4::TRS({7, 8, 9}, Quaternion::identity, {5, 5, 5});
    EXPECT_FLOAT_EQ(scaled.TransformDirection(big, {0, 3, 4}).magnitude(), 1.0f) << "directions stay unit length";
}

TEST_F(NorvixExporterTest, CountingExporterCountsMeshesTrianglesAndVertices) {
    CountingExporter counter;
    counter.WriteMesh(ExportMesh(Primitives::Cube()));
    EXPECT_EQ(counter.MeshCount(), 1);
    // The cube's six faces do not share corners: 6 times 2 triangles make 12, and 6 times 4
    // vertices make 24.
    EXPECT_EQ(counter.TriangleCount(), 12);
    EXPECT_EQ(counter.VertexCount(), 24);
    // A counter built without arguments has no destination name and keeps the engine's own axes.
    EXPECT_EQ(counter.Options().FileName(), "");
    EXPECT_EQ(counter.Options().Axes(), AxisConvention::LeftHandedYUp);
}
