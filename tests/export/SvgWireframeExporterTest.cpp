/*
 * Drives SvgWireframeExporter with flat meshes, an empty drawing and a cube in a scene, then
 * checks the text or the line count it leaves. The flat cases go through a fixture helper whose
 * view maps world x and y straight to the page, so expected numbers can be worked out by hand. The
 * cube goes through a real camera, and its drawing is handed to xmllint and rsvg-convert. A writer
 * is disposed before its file or its count is read. Clipping and the plan projection are checked
 * directly, without a file.
 */
#include <clocale>
#include <locale>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "export/CameraProjectionView.h"
#include "export/ExportFormat.h"
#include "engine/scene/GameObject.h"
#include "export/PlanProjectionView.h"
#include "export/SvgWireframeExporter.h"
#include "tests/export/ExportTestSupport.h"

using namespace exporttest;

namespace {

// The text is compared character by character, and its width and height repeat what FlatView
// returns, so a change of page size there has to be made here too.
const std::string kHeader =
    "<svg version=\"1.1\"\n"
    "     width=\"640px\" height=\"100px\"\n"
    "    baseProfile=\"full\"\n"
    "     xmlns=\"http://www.w3.org/2000/svg\"\n"
    "     xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
    "     xmlns:ev=\"http://www.w3.org/2001/xml-events\">\n"
    "<g stroke=\"black\" stroke-width=\"1\">\n";

// Page = world x and y, seen from far in front (-z); nothing clipped.
class FlatView final : public ProjectionView {
public:
    Vector3 Project(const Vector3& p) const override { return p; }
    Vector3 Eye() const override { return {0, 0, -1000}; }
    const std::vector<Ray>& ClipPlanes() const override { return planes_; }
    float Width() const override { return 640; }
    float Height() const override { return 100; }

private:
    std::vector<Ray> planes_;
};

}  // namespace

class SvgWireframeTest : public ExportTest {
protected:
    // Writes the meshes into one drawing and returns its text. The crease angle of 60 degrees has
    // no effect on flat meshes, whose neighbouring faces meet without a bend.
    std::string Draw(const std::vector<std::shared_ptr<Mesh>>& meshes, std::uint64_t* lines = nullptr) {
        const std::string path = PathOf("drawing.svg");
        SvgWireframeExporter writer(path, std::make_shared<FlatView>(), 60.0);
        for (const auto& m : meshes) writer.WriteMesh(ExportMesh(m));
        writer.Dispose();
        if (lines) *lines = writer.LineCount();
        return ReadText(path);
    }
};

TEST_F(SvgWireframeTest, EmptyDrawingIsTheHeaderGroupAndEnd) {
    // Starts at a wrong value, so that the 0 below can come only from the writer.
    std::uint64_t lines = 99;
    EXPECT_EQ(Draw({}, &lines), kHeader + "</g></svg>\n");
    EXPECT_EQ(lines, 0u);
}

TEST_F(SvgWireframeTest, SegmentsAreFlippedToCountFromTheTopWhateverTheLocale) {
    auto triangle = MakeMesh({{0, 0, 0}, {0, 12.5f, 0}, {10, 0, 0}}, {0, 1, 2});
    // German writes 87,5 where SVG needs 87.5. The C locale steers printf-like calls and the
    // global C++ locale steers newly made streams, so both are switched. A machine without this
    // locale stops the test here, before anything has changed.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
    const std::string text = Draw({triangle});
    // Both locales are put back right after drawing, so later tests in the same process format
    // numbers as before.
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
    // The page is 100 high, so y 0 becomes 100 and y 12.5 becomes 87.5. The triangle yields the
    // edges 0-1, 1-2 and 2-0; the last is written as 0 to 2, from the lower index.
    EXPECT_EQ(text, kHeader +
                        "<line x1=\"0\" y1=\"100\" x2=\"0\" y2=\"87.5\"/>\n"
                        "<line x1=\"0\" y1=\"87.5\" x2=\"10\" y2=\"100\"/>\n"
                        "<line x1=\"0\" y1=\"100\" x2=\"10\" y2=\"100\"/>\n"
                        "</g></svg>\n")
        << "outline edges in order of first appearance, each from its lower vertex";
}

TEST_F(SvgWireframeTest, EdgesBetweenFacesOfOnePlaneAreNotDrawn) {
    // Corner 1 is duplicated (as for separate uvs); welding still finds the shared edge.
    auto quad = MakeMesh({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3});
    auto split = MakeMesh({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 4, 2, 0, 2, 3});
    for (const auto& m : {quad, split}) {
        std::uint64_t lines = 0;
        Draw({m}, &lines);
        // Two triangles have five different edges; without the diagonal 0-2 that both share, four
        // remain.
        EXPECT_EQ(lines, 4u);
    }
}

TEST_F(SvgWireframeTest, LargeMeshesKeepTheirEdgesApart) {
    // 257 x 257 vertices (past 65,536) in one plane: only the 4 x 256 border segments are outlines.
    const int n = 257;
    // 257 x 257 is 66,049, so vertex numbers no longer fit 16 bits. An edge key that gave each end
    // 16 bits would mix up different edges and change the count.
    std::vector<Vector3> v;
    std::vector<int> t;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) v.push_back({float(x), float(y), 0});
    for (int y = 0; y + 1 < n; ++y)
        for (int x = 0; x + 1 < n; ++x) {
            // For the first cell a = 0, b = 1, c = 257 and d = 258. Its two triangles share the
            // diagonal a-d, which lies inside the plane and must not be drawn.
            const int a = y * n + x, b = a + 1, c = a + n, d = c + 1;
            t.insert(t.end(), {a, c, d, a, d, b});
        }
    std::uint64_t lines = 0;
    Draw({MakeMesh(std::move(v), std::move(t))}, &lines);
    EXPECT_EQ(lines, 4u * (n - 1));
}

TEST_F(SvgWireframeTest, SegmentsAreClippedByThePlanes) {
    const Ray plane({0, 0, 1}, {0, 0, 1});  // keeps z > 1
    // tmin and tmax are the fractions of the way from a to b that remain. From z 0 to 4 the plane
    // z = 1 is met at 1/4, from z 3 to -1 at 2/4. A tmin above tmax, here 1 and 0, stands for an
    // empty rest.
    struct Case {
        Vector3 a, b;
        float tmin, tmax;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0, 2}, {0, 0, 3}, 0, 1, "both in front: unchanged"},
        {{0, 0, 0}, {0, 0, 0.5f}, 1, 0, "both behind: nothing left"},
        {{0, 0, 0}, {0, 0, 4}, 0.25f, 1, "entering: cut at the plane"},
        {{0, 0, 3}, {0, 0, -1}, 0, 0.5f, "leaving: cut at the plane"},
        {{0, 0, 1}, {0, 0, 1}, 1, 0, "on the plane is not in front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // ClipToPlane narrows the range it is given, so each case starts from the whole segment.
        float tmin = 0, tmax = 1;
        ProjectionExporter::ClipToPlane(c.a, c.b, plane, tmin, tmax);
        EXPECT_FLOAT_EQ(tmin, c.tmin);
        EXPECT_FLOAT_EQ(tmax, c.tmax);
    }
}

TEST_F(SvgWireframeTest, CubeThroughTheMainCameraIsValidSvg) {
    // This size becomes the page size that is looked for in the text below.
    Screen::SetSize(320, 240);
    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    Camera* camera = eye->AddComponent<Camera>();
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({0, 0, 5});
    box->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube());
    box->AddComponent<MeshRenderer>();

    // Edges are drawn when their faces bend by more than the crease angle, or when they part a
    // face turned to the eye from one turned away. At 100 the cube's 90 degree edges fail the
    // first test; straight ahead only the front face is turned to the eye, which leaves its 4
    // edges.
    struct Case {
        double crease;
        std::uint64_t lines;
        const char* why;
    };
    const Case cases[] = {
        {60, 12, "every edge meets its faces at 90 degrees: all are creases, hidden ones too"},
        {100, 4, "above 90 only the silhouette: the front face's outline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = PathOf("cube.svg");
        SvgWireframeExporter writer(path, std::make_shared<CameraProjectionView>(*camera), c.crease);
        writer.AddObject(box);
        writer.Dispose();
        EXPECT_EQ(writer.LineCount(), c.lines);
        const std::string text = ReadText(path);
        EXPECT_NE(text.find("width=\"320px\" height=\"240px\""), std::string::npos);
        // Both tools have to be installed, since a command that can't be run fails the check too.
        EXPECT_EQ(RunCommand("xmllint --noout " + path), 0);
        const std::string png = PathOf("cube.png");
        EXPECT_EQ(RunCommand("rsvg-convert -o " + png + " " + path), 0);
        EXPECT_GT(ReadBytes(png).size(), 8u);
    }

    // The format's own writer draws what the main camera sees.
    const std::string path = PathOf("main.svg");
    // The format takes no camera and finds the tagged one itself. Twelve lines again mean that its
    // own crease angle lies below 90 degrees.
    auto writer = SvgWireframeExporter::Format().CreateWriter(path, 1.0f);
    writer->AddObject(box);
    writer->Dispose();
    EXPECT_EQ(static_cast<SvgWireframeExporter&>(*writer).LineCount(), 12u);

    // Behind the camera nothing is drawn.
    box->transform()->SetPosition({0, 0, -5});
    // A perspective projection would mirror points behind the eye onto the page, so the clip
    // planes have to remove these edges whole.
    SvgWireframeExporter behind(PathOf("behind.svg"), std::make_shared<CameraProjectionView>(*camera), 60.0);
    behind.AddObject(box);
    behind.Dispose();
    EXPECT_EQ(behind.LineCount(), 0u);
}

// The error has to come from CreateWriter itself and before a file is made, as the empty folder
// shows. No camera from another test may still be in the scene.
TEST_F(SvgWireframeTest, NoMainCameraIsAnErrorOfTheWriter) {
    EXPECT_THROW(SvgWireframeExporter::Format().CreateWriter(PathOf("none.svg"), 1.0f), std::runtime_error);
    EXPECT_TRUE(FilesInDir().empty());
}

TEST_F(SvgWireframeTest, PlanViewFitsTheBoxIntoThePage) {
    // The extent of 4 along z on the page side of 100 gives 25 units of page for one of world.
    // World x 2 therefore lands at 50 + 2 * 25 = 100, z -2 at 25 - 50 = -25, and y -1 lies 2 below
    // the box's top at y 1.
    const PlanProjectionView plan(Bounds({0, 0, 0}, {2, 2, 4}), 100, 50);
    struct Case {
        Vector3 world, page;
        const char* why;
    };
    const Case cases[] = {
        {{0, 1, 0}, {50, 25, 0}, "the box centre at the page centre, depth from the top"},
        {{2, -1, 0}, {100, 25, 2}, "the larger horizontal extent (z, 4) fills the larger page side (100)"},
        {{0, 1, -2}, {50, -25, 0}, "world z runs along page y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(plan.Project(c.world) == c.page);
    }
    // Nothing is cut off at the box: the cases above project points outside it as well.
    EXPECT_TRUE(plan.ClipPlanes().empty());
    EXPECT_EQ(plan.Width(), 100.0f);
    EXPECT_EQ(plan.Height(), 50.0f);
    EXPECT_EQ(plan.Eye().y, 1000000.0f);
}
