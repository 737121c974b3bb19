#include "PhysicsTestScene.h"

#include <algorithm>
#include <array>

#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace {

class Queries : public PhysicsScene {
protected:
    // A floating body of three cells along X (x = −1, 0, 1), each on its own child object.
    void SetUp() override {
        PhysicsScene::SetUp();
        GameObject* root = GameObject::Create("Root");
        root->transform()->SetPosition({0, 2, 0});
        body = root->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        for (int i = 0; i < 3; ++i) {
            GameObject* cell = GameObject::Create("Cell" + std::to_string(i), root->transform());
            cell->transform()->SetLocalPosition({float(i - 1), 0, 0});
            cell->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
            cells[i] = cell;
        }
        Ground();
    }
    Rigidbody* body = nullptr;
    std::array<GameObject*, 3> cells{};
};

TEST_F(Queries, RayNamesTheChildColliderItsBodyPointNormalAndDistance) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.2f, 10, 0.1f}, Vector3::down, hit));
    EXPECT_EQ(hit.collider()->gameObject(), cells[2]) << "the cell under the ray, not the body's object";
    EXPECT_EQ(hit.gameObject(), cells[2]);
    EXPECT_EQ(hit.rigidbody(), body);
    EXPECT_EQ(hit.transform(), body->transform());
    EXPECT_EQ(hit.point, Vector3(1.2f, 2.5f, 0.1f));
    EXPECT_EQ(hit.normal, Vector3::up);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);

    ASSERT_TRUE(Physics::Raycast({-5, 2, 0}, Vector3::right, hit));
    EXPECT_EQ(hit.collider()->gameObject(), cells[0]) << "a ray along the row meets the first cell";
    EXPECT_EQ(hit.normal, Vector3::left);
}

TEST_F(Queries, LayerMaskExcludesAndTheMatrixDoesNotAffectQueries) {
    cells[1]->SetLayer(8);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit, 100, ~(1 << 8)));
    EXPECT_EQ(hit.collider()->gameObject()->name(), "Ground") << "the layer-8 cell is skipped, the ray goes on";
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit, 100, 1 << 8));
    EXPECT_EQ(hit.collider()->gameObject(), cells[1]);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down, hit, 100, 1 << 9));
    cells[1]->SetLayer(2);  // Ignore Raycast is left out by the default mask
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider()->gameObject()->name(), "Ground");
}

TEST_F(Queries, TriggersAreHitByDefaultAndSkippedWhenAsked) {
    GameObject* zone = StaticBox("Zone", {5, 1, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    struct Case {
        QueryTriggerInteraction q;
        bool global;
        const char* want;
        const char* why;
    };
    const Case cases[] = {
        {QueryTriggerInteraction::UseGlobal, true, "Zone", "default: triggers are hit"},
        {QueryTriggerInteraction::Ignore, true, "Ground", "asked to skip triggers"},
        {QueryTriggerInteraction::UseGlobal, false, "Ground", "the global setting off"},
        {QueryTriggerInteraction::Collide, false, "Zone", "asked to hit despite the global setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Physics::SetQueriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({5, 10, 0}, Vector3::down, hit, 100, Physics::DefaultRaycastLayers, c.q));
        EXPECT_EQ(hit.collider()->gameObject()->name(), c.want);
        const auto overlaps = Physics::OverlapSphere({5, 1, 0}, 0.5f, Physics::AllLayers, c.q);
        EXPECT_EQ(overlaps.size(), std::string(c.want) == "Zone" ? 1u : 0u);
    }
}

TEST_F(Queries, AllHitsSweepsAndOverlaps) {
    const auto all = Physics::RaycastAll({0, 10, 0}, Vector3::down, 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider()->gameObject(), cells[1]) << "nearest first";
    EXPECT_EQ(all[1].collider()->gameObject()->name(), "Ground");

    RaycastHit hit;
    // A sphere of radius 0.5 dropped just beside cell 2 (its edge is at x = 1.5) still clips it.
    ASSERT_TRUE(Physics::SphereCast({1.8f, 10, 0}, 0.5f, Vector3::down, hit, 100));
    EXPECT_EQ(hit.collider()->gameObject(), cells[2]);
    EXPECT_FALSE(Physics::Raycast({1.8f, 10, 0}, Vector3::down, hit, 7.0f)) << "a thin ray would miss";
    ASSERT_TRUE(Physics::CapsuleCast({-3, 2, -0.4f}, {-3, 2, 0.4f}, 0.2f, Vector3::right, hit, 100));
    EXPECT_EQ(hit.collider()->gameObject(), cells[0]);
    EXPECT_NEAR(hit.distance, 3 - 1.5f - 0.2f, 0.01f);

    auto around = Physics::OverlapSphere({0.5f, 2, 0}, 0.2f);
    std::sort(around.begin(), around.end());
    std::array<Collider*, 2> want{cells[1]->GetComponent<Collider>(), cells[2]->GetComponent<Collider>()};
    std::sort(want.begin(), want.end());
    ASSERT_EQ(around.size(), 2u) << "both cells that touch the sphere, once each";
    EXPECT_TRUE(std::equal(around.begin(), around.end(), want.begin()));

    std::array<Collider*, 1> buffer{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.5f, 2, 0}, 0.2f, buffer), 1) << "stops at the buffer's size";
    EXPECT_EQ(Physics::OverlapBox({0, 2, 0}, {2, 0.1f, 0.1f}).size(), 3u);
    EXPECT_TRUE(Physics::CheckSphere({0, 0.1f, 0}, 0.2f));
    EXPECT_FALSE(Physics::CheckSphere({0, 1.2f, 0}, 0.2f)) << "between the ground and the cells";
}

TEST_F(Queries, QueriesSeeObjectsMovedOrAddedSinceTheLastStep) {
    Steps(1);
    GameObject* post = StaticBox("Post", {10, 1, 0}, {1, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider()->gameObject(), post);
    post->transform()->SetPosition({20, 1, 0});
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider()->gameObject(), post);
    cells[2]->transform()->SetLocalPosition({1, 3, 0});  // moved within its body
    ASSERT_TRUE(Physics::Raycast({1, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.point.y, 5.5f);
}

}  // namespace
