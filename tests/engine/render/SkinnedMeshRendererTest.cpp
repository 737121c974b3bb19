#include "SceneFixture.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Transform.h"

namespace {

// A strip of three vertices along X: vertex 0 on bone 0, vertex 2 on bone 1, vertex 1 half and half.
class SkinnedMeshRendererTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        GameObject* body = GameObject::Create("body");
        body->transform()->SetPosition({0, 0, 10});  // the renderer is not at the origin
        renderer = body->AddComponent<SkinnedMeshRenderer>();
        bone0 = GameObject::Create("bone0", body->transform())->transform();
        bone1 = GameObject::Create("bone1", body->transform())->transform();
        bone1->SetLocalPosition({2, 0, 0});

        auto mesh = std::make_shared<Mesh>();
        ASSERT_TRUE(mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
        ASSERT_TRUE(mesh->SetNormals({Vector3::up, Vector3::up, Vector3::up}));
        ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}));
        BoneWeight w0, w1, half;
        w0.weight0 = 1;
        w1.boneIndex0 = 1;
        w1.weight0 = 1;
        half.boneIndex1 = 1;
        half.weight0 = half.weight1 = 0.5f;
        ASSERT_TRUE(mesh->SetBoneWeights({w0, half, w1}));
        // Bind pose: each bone's world-to-local times the renderer's local-to-world, now.
        const Matrix4x4 r = renderer->transform()->localToWorldMatrix();
        mesh->SetBindposes({bone0->worldToLocalMatrix() * r, bone1->worldToLocalMatrix() * r});
        renderer->SetSharedMesh(mesh);
        renderer->SetBones({bone0, bone1});
    }

    Mesh Bake() {
        Mesh out;
        renderer->BakeMesh(out);
        return out;
    }

    SkinnedMeshRenderer* renderer = nullptr;
    Transform* bone0 = nullptr;
    Transform* bone1 = nullptr;
};

}  // namespace

TEST_F(SkinnedMeshRendererTest, UnmovedRigBakesToTheMeshItself) {
    const Mesh m = Bake();
    ASSERT_EQ(m.vertexCount(), 3);
    EXPECT_EQ(m.vertices()[0], Vector3(0, 0, 0));
    EXPECT_EQ(m.vertices()[2], Vector3(2, 0, 0));
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(m.boneWeights().empty()) << "a baked mesh is static";
}

TEST_F(SkinnedMeshRendererTest, MovingOneBoneMovesItsVerticesAndHalfOfTheShared) {
    bone1->SetLocalPosition({2, 1, 0});
    Mesh m = Bake();
    EXPECT_EQ(m.vertices()[0], Vector3(0, 0, 0)) << "bone 0 only";
    EXPECT_EQ(m.vertices()[1], Vector3(1, 0.5f, 0)) << "half the move";
    EXPECT_EQ(m.vertices()[2], Vector3(2, 1, 0)) << "bone 1 only";
    EXPECT_EQ(m.bounds().max(), Vector3(2, 1, 0));

    // Turning bone 1 a quarter about Z carries vertex 2 (at the bone) along and turns its normal.
    bone1->SetLocalPosition({2, 0, 0});
    bone1->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    m = Bake();
    EXPECT_EQ(m.vertices()[2], Vector3(2, 0, 0));
    EXPECT_EQ(m.normals()[2], Vector3(-1, 0, 0));
    EXPECT_EQ(m.normals()[0], Vector3::up);

    // Moving the whole body moves nothing in the renderer's own space.
    bone1->SetLocalRotation(Quaternion::identity);
    renderer->transform()->SetPosition({5, 5, 5});
    EXPECT_EQ(Bake().vertices()[2], Vector3(2, 0, 0));
}

TEST_F(SkinnedMeshRendererTest, ADestroyedBoneStaysAtItsBindPose) {
    bone1->SetLocalPosition({2, 3, 0});
    DestroyImmediate(bone1->gameObject());
    const Mesh m = Bake();
    EXPECT_EQ(m.vertices()[2], Vector3(2, 0, 0));
}
