/*
 * Checks mesh data from three sides: the winding and normals of the built-in primitives, the
 * refusal of edits that would leave bad indices, and the merging of several meshes into one. Small
 * helpers compute a face's direction and middle straight from the indices, so the tests can judge
 * stored normals independently. Vertices are set before triangles throughout, since indices are
 * checked against the vertex count. Tests that feed bad input run on a fixture that silences error
 * output while they run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/platform/Debug.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace {

// The ground quad of Mesh's winding note: clockwise seen from above, so it faces up.
std::shared_ptr<Mesh> GroundQuad() {
    // The checks here are EXPECT, not ASSERT, because a fatal assertion returns without a value
    // and so does not compile in a function that returns one.
    auto m = std::make_shared<Mesh>();
    EXPECT_TRUE(m->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}));
    EXPECT_TRUE(m->SetTriangles({0, 1, 2, 0, 2, 3}));
    return m;
}

// Cross product of the two edges leaving the triangle's first corner; i is the position of that
// corner in t, so it must be a multiple of 3. For the ground quad's first triangle the edges are
// (0,0,1) and (1,0,1), which gives (0,1,0), up. The result is not normalized: its length is twice
// the triangle's area, so zero means a degenerate triangle.
Vector3 FaceNormal(const Mesh& m, const std::vector<int>& t, size_t i) {
    const auto& v = m.vertices();
    return Vector3::Cross(v[size_t(t[i + 1])] - v[size_t(t[i])], v[size_t(t[i + 2])] - v[size_t(t[i])]);
}

// The mean of the three corners lies on the face itself, so the vector to it from a point inside a
// convex solid leads outward through that face.
Vector3 Centroid(const Mesh& m, const std::vector<int>& t, size_t i) {
    const auto& v = m.vertices();
    return (v[size_t(t[i])] + v[size_t(t[i + 1])] + v[size_t(t[i + 2])]) / 3.0f;
}

// For tests whose input is wrong on purpose. TearDown also runs after a failed ASSERT, so the
// switch, which is shared by the whole process, is turned on again for the tests that follow.
class QuietErrors : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetStderrEnabled(false); }
    void TearDown() override { Debug::SetStderrEnabled(true); }
};

}  // namespace

TEST(Mesh, ClockwiseSeenFromAboveFacesUp) {
    auto m = GroundQuad();
    m->RecalculateNormals();
    ASSERT_EQ(m->normals().size(), 4u);
    for (const Vector3& n : m->normals()) EXPECT_EQ(n, Vector3::up);
}

// Every primitive's faces point away from its centre, and its stored normals agree with the
// normals the winding gives (for the flat-sided ones exactly, for round ones roughly).
TEST(Primitives, FacesPointOutwardAndNormalsMatchTheWinding) {
    struct Case {
        std::shared_ptr<Mesh> mesh;
        bool flat;
        Vector3 inside;  // a point inside the (convex) solid
        const char* why;
    };
    // The inside point must lie strictly within the solid. For a wedge that fills half of a
    // centred box the origin lies on the slope, where the dot product below would be 0, so the
    // wedge uses the centroid of its side triangle: a third of each half extent from the middle,
    // -2/6 in Y and 3/6 in Z.
    const Case cases[] = {
        {Primitives::Cube({2, 4, 6}), true, Vector3::zero, "box"},
        {Primitives::Wedge({1, 2, 3}), true, {0, -2.0f / 6, 3.0f / 6}, "wedge: slope, back, bottom and side triangles"},
        {Primitives::Cylinder(0.5f, 2.0f, 12), false, Vector3::zero, "cylinder sides and caps"},
        {Primitives::Sphere(1.0f, 16, 8), false, Vector3::zero, "sphere, poles included"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Mesh& m = *c.mesh;
        const std::vector<int> t = m.triangles();
        ASSERT_FALSE(t.empty());
        for (size_t i = 0; i < t.size(); i += 3) {
            const Vector3 n = FaceNormal(m, t, i);
            // Fatal, because a triangle without area has no direction and the outward check after
            // it would mean nothing.
            ASSERT_GT(n.sqrMagnitude(), 0.0f) << "no degenerate triangles";
            EXPECT_GT(Vector3::Dot(n, Centroid(m, t, i) - c.inside), 0.0f) << "triangle " << i / 3;
        }
        // Recalculating works on a copy, so the primitive's stored normals stay available for the
        // comparison.
        Mesh recomputed = m;
        recomputed.RecalculateNormals();
        for (int v = 0; v < m.vertexCount(); ++v) {
            if (recomputed.normals()[size_t(v)] == Vector3::zero) continue;  // a pole's spare seam vertex
            // For unit vectors a dot product above 0.9 allows about 25 degrees between the smooth
            // stored normal and the one averaged from the flat faces.
            if (c.flat) EXPECT_EQ(recomputed.normals()[size_t(v)], m.normals()[size_t(v)]) << "vertex " << v;
            else EXPECT_GT(Vector3::Dot(recomputed.normals()[size_t(v)], m.normals()[size_t(v)]), 0.9f) << "vertex " << v;
        }
    }
    // Plane and quad are open surfaces with no inside, so their direction is checked against a
    // fixed axis instead.
    auto plane = Primitives::Plane(2, 2, 3, 2);
    plane->RecalculateNormals();
    for (const Vector3& n : plane->normals()) EXPECT_EQ(n, Vector3::up);
    auto quad = Primitives::Quad();
    quad->RecalculateNormals();
    EXPECT_EQ(quad->normals()[0], Vector3::back) << "a quad faces a camera that looks along +Z";
}

TEST(Mesh, BoundsFollowTheVertices) {
    auto cube = Primitives::Cube({2, 4, 6});
    EXPECT_EQ(cube->bounds().center, Vector3::zero);
    EXPECT_EQ(cube->bounds().size(), Vector3(2, 4, 6));
    Mesh m;
    ASSERT_TRUE(m.SetVertices({{1, 2, 3}, {-1, 5, 3}, {0, 0, 9}}));
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}));  // recomputes bounds by default
    // Each axis is taken on its own: x = -1 comes from the second vertex, y = 0 from the third, z
    // = 3 from the first two.
    EXPECT_EQ(m.bounds().min(), Vector3(-1, 0, 3));
    EXPECT_EQ(m.bounds().max(), Vector3(1, 5, 9));
    m.Clear();
    EXPECT_EQ(m.bounds().size(), Vector3::zero);
    // A cleared mesh still has one sub-mesh, an empty one, rather than none.
    EXPECT_EQ(m.subMeshCount(), 1);
    EXPECT_TRUE(m.triangles().empty());
}

using MeshBadInput = QuietErrors;

TEST_F(MeshBadInput, EditsThatBreakTheIndicesAreRefused) {
    struct Case {
        std::function<bool(Mesh&)> edit;
        const char* why;
    };
    // The quad has 4 vertices and one sub-mesh, so index 4 and sub-mesh 1 are the first values
    // past the end. Two vertices are too few because its triangles use indices up to 3.
    const Case cases[] = {
        {[](Mesh& m) { return m.SetTriangles({0, 1, 4}, 0); }, "index past the vertex count"},
        {[](Mesh& m) { return m.SetTriangles({0, 1, -1}, 0); }, "negative index"},
        {[](Mesh& m) { return m.SetTriangles({0, 1}, 0); }, "not a whole triangle"},
        {[](Mesh& m) { return m.SetTriangles({0, 1, 2}, 1); }, "no such sub-mesh"},
        {[](Mesh& m) { return m.SetVertices({{0, 0, 0}, {1, 1, 1}}); }, "fewer vertices than the triangles use"},
        {[](Mesh& m) { return m.SetNormals({Vector3::up}); }, "attribute length differs from the vertex count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new quad for each case, so an edit that was wrongly accepted cannot disturb the next
        // one.
        auto m = GroundQuad();
        const uint64_t version = m->version();
        EXPECT_FALSE(c.edit(*m));
        EXPECT_EQ(m->vertexCount(), 4);
        EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
        EXPECT_EQ(m->version(), version) << "a refused edit changes nothing";
    }
}

TEST(Mesh, EditsBumpTheVersion) {
    Mesh m;
    uint64_t v = m.version();
    // The order matters: the triangles need the three vertices set before them, and each edit
    // works on the mesh the previous one left.
    const std::function<void()> edits[] = {
        [&] { (void)m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}); },
        [&] { (void)m.SetTriangles({0, 1, 2}); },
        [&] { m.RecalculateNormals(); },
        [&] { m.SetSubMeshCount(2); },
        [&] { m.Clear(); },
    };
    for (const auto& edit : edits) {
        edit();
        // Only growth is required, not a step of exactly one, so an edit may raise the version
        // more than once.
        EXPECT_GT(m.version(), v);
        v = m.version();
    }
}

class CombineMeshesTest : public ::testing::Test {
protected:
    // Two sub-meshes: 0 = one triangle, 1 = one triangle, on 4 vertices.
    std::shared_ptr<Mesh> TwoParts() {
        // The UVs must follow the vertices, as an attribute has to match the vertex count, and the
        // sub-mesh count must be raised before triangles can go into sub-mesh 1.
        auto m = std::make_shared<Mesh>();
        EXPECT_TRUE(m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}));
        EXPECT_TRUE(m->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
        m->RecalculateNormals();
        m->SetSubMeshCount(2);
        EXPECT_TRUE(m->SetTriangles({0, 1, 2}, 0));
        EXPECT_TRUE(m->SetTriangles({0, 2, 3}, 1));
        return m;
    }
};

TEST_F(CombineMeshesTest, MergedEntriesShareOneSubMeshInWorldPlaces) {
    auto part = TwoParts();
    Mesh out;
    out.CombineMeshes({{part, 0, Matrix4x4::Translate({10, 0, 0})}, {part, 1, Matrix4x4::Scale({2, 2, 2})}}, true, true);
    ASSERT_EQ(out.subMeshCount(), 1);
    ASSERT_EQ(out.vertexCount(), 8) << "each entry brings all vertices of its mesh";
    // The second entry's triangle 0, 2, 3 becomes 4, 6, 7. Vertex 6 is therefore its vertex 2,
    // (1,1,0), doubled to (2,2,0), while the UV there stays (1,1) because matrices do not touch
    // UVs.
    EXPECT_EQ(out.GetTriangles(0), (std::vector<int>{0, 1, 2, 4, 6, 7})) << "second entry's indices offset by 4";
    EXPECT_EQ(out.vertices()[2], Vector3(11, 1, 0));
    EXPECT_EQ(out.vertices()[6], Vector3(2, 2, 0));
    EXPECT_EQ(out.uv()[6], Vector2(1, 1));
    EXPECT_EQ(out.bounds().min(), Vector3(0, 0, 0));
    EXPECT_EQ(out.bounds().max(), Vector3(11, 2, 0));
}

TEST_F(CombineMeshesTest, PerEntrySubMeshesKeepTheirOrder) {
    auto part = TwoParts();
    auto other = Primitives::Cube();
    Mesh out;
    out.CombineMeshes({{other, 0, Matrix4x4::identity}, {part, 1, Matrix4x4::Translate({0, 5, 0})}}, false, true);
    ASSERT_EQ(out.subMeshCount(), 2);
    EXPECT_EQ(out.GetTriangles(0).size(), 36u);
    // The cube fills vertices 0 to 23, so 0, 2, 3 of the part become 24, 26, 27, and vertex 27 is
    // (1,0,0) raised by 5.
    EXPECT_EQ(out.GetTriangles(1), (std::vector<int>{24, 26, 27}));
    EXPECT_EQ(out.vertices()[27], Vector3(1, 5, 0));
    EXPECT_EQ(out.uv().size(), size_t(out.vertexCount()));
}

TEST_F(CombineMeshesTest, WithoutMatricesTheTransformsAreIgnored) {
    auto part = TwoParts();
    Mesh out;
    out.CombineMeshes({{part, 0, Matrix4x4::Translate({10, 0, 0})}}, true, false);
    EXPECT_EQ(out.vertices()[2], Vector3(1, 1, 0));
}

TEST_F(CombineMeshesTest, NormalsStayPerpendicularAndMirrorsKeepFacesOutward) {
    auto cube = Primitives::Cube();
    struct Case {
        Matrix4x4 m;
        const char* why;
    };
    // A negative product of the scale factors means a mirror: -1 in the second case, -2 in the
    // third. A mirror turns clockwise into counter-clockwise, so unless two indices of each
    // triangle are swapped the faces would point inward.
    const Case cases[] = {
        {Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(30, 45, 60), {1, 3, 0.5f}), "rotated, non-uniform scale"},
        {Matrix4x4::Scale({-1, 1, 1}), "mirrored in X: the winding must flip"},
        {Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(0, 90, 0), {2, -1, 1}), "mirrored and rotated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Mesh out;
        out.CombineMeshes({{cube, 0, c.m}});
        const std::vector<int>& t = out.GetTriangles(0);
        ASSERT_EQ(t.size(), 36u);
        for (size_t i = 0; i < t.size(); i += 3) {
            const Vector3 fn = FaceNormal(out, t, i).normalized();
            // The centre of the bounds serves as the inside point, since a transformed cube stays
            // symmetric about it.
            EXPECT_GT(Vector3::Dot(fn, Centroid(out, t, i) - out.bounds().center), 0.0f) << "triangle " << i / 3;
            EXPECT_GT(Vector3::Dot(fn, out.normals()[size_t(t[i])]), 0.999f) << "stored normal agrees with the face";
        }
    }
}

using CombineMeshesBadInput = QuietErrors;

TEST_F(CombineMeshesBadInput, BadEntriesAreSkippedAndSelfCombineWorks) {
    auto cube = Primitives::Cube();
    Mesh out;
    // The first entry has no mesh and the second names a sub-mesh the cube lacks, so only the
    // third adds its 24 vertices.
    out.CombineMeshes({{nullptr, 0, Matrix4x4::identity}, {cube, 3, Matrix4x4::identity}, {cube, 0, Matrix4x4::identity}});
    EXPECT_EQ(out.vertexCount(), 24) << "only the good entry";

    // A mesh combined from itself reads its old content, not the half-built new one.
    auto self = Primitives::Cube();
    // The id must survive, because combining refills the same mesh object that others may hold.
    const int id = self->GetInstanceID();
    self->CombineMeshes({{self, 0, Matrix4x4::identity}, {self, 0, Matrix4x4::Translate({3, 0, 0})}});
    EXPECT_EQ(self->vertexCount(), 48);
    EXPECT_EQ(self->GetInstanceID(), id);
}

TEST_F(CombineMeshesBadInput, EntriesGoToTheSubMeshTheyNameAndBadTargetsAreSkipped) {
    // The two-part mesh is built again here because this test runs on the quiet fixture, which has
    // no TwoParts.
    auto part = std::make_shared<Mesh>();
    ASSERT_TRUE(part->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}));
    part->SetSubMeshCount(2);
    ASSERT_TRUE(part->SetTriangles({0, 1, 2}, 0));
    ASSERT_TRUE(part->SetTriangles({0, 2, 3}, 1));
    Mesh out;
    // The index list runs parallel to the entries and names the target sub-mesh of each; the last
    // argument is the number of sub-meshes to make.
    out.CombineMeshesIntoSubMeshes({{part, 0, Matrix4x4::Translate({0, 0, 1})},
                                    {part, 1, Matrix4x4::identity},
                                    {part, 0, Matrix4x4::Translate({0, 0, 2})},
                                    {part, 0, Matrix4x4::identity}},
                                   {1, 0, 1, 7}, 2);
    ASSERT_EQ(out.subMeshCount(), 2);
    ASSERT_EQ(out.vertexCount(), 12) << "the entry naming sub-mesh 7 is skipped";
    // Vertices are laid out in entry order, whatever the target: the three kept entries start at
    // 0, 4 and 8. The second, sent to sub-mesh 0, turns 0, 2, 3 into 4, 6, 7.
    EXPECT_EQ(out.GetTriangles(0), (std::vector<int>{4, 6, 7}));
    EXPECT_EQ(out.GetTriangles(1), (std::vector<int>{0, 1, 2, 8, 9, 10})) << "entries keep their order in a sub-mesh";
    EXPECT_EQ(out.vertices()[9], Vector3(0, 1, 2));
    EXPECT_EQ(out.bounds().max(), Vector3(1, 1, 2));
}
