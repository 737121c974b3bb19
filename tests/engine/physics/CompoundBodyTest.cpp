#include "PhysicsTestScene.h"

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace {

class CompoundBody : public PhysicsScene {
protected:
    // A 10 × 10 × 10 block of 0.5 m cells under one body, like a Root: items (one per cell)
    // are children of the body's object, cells at the grid's cell centres.
    Rigidbody* MakeMachine(const Vector3& at, std::vector<GameObject*>& items) {
        GameObject* root = GameObject::Create("Root");
        root->transform()->SetPosition(at);
        Rigidbody* body = root->AddComponent<Rigidbody>();
        body->SetMass(1000);
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                for (int z = 0; z < 10; ++z) {
                    GameObject* item = GameObject::Create("Item", root->transform());
                    item->transform()->SetLocalPosition({x * 0.5f + 0.25f, y * 0.5f + 0.25f, z * 0.5f + 0.25f});
                    item->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
                    items.push_back(item);
                }
        return body;
    }
};

TEST_F(CompoundBody, ThousandCellsFallAndRestWithTheirMeanAsCentreOfMass) {
    Ground();
    std::vector<GameObject*> items;
    Rigidbody* body = MakeMachine({0, 1, 0}, items);

    Steps(1);
    EXPECT_EQ(body->centerOfMass(), Vector3(2.5f, 2.5f, 2.5f)) << "the mean of the cell centres";
    const Vector3 inertia = body->inertiaTensor();
    // A uniform 5 m cube of 1000 kg: m·(a² + a²)/12 about each axis.
    EXPECT_NEAR(inertia.x, 1000 * 50 / 12.0f, 1.0f);

    Seconds(3.0f);
    EXPECT_NEAR(body->position().y, 0.0f, 0.02f) << "the bottom face rests on the ground";
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
    EXPECT_LT(body->angularVelocity().magnitude(), 0.05f);
    EXPECT_LT(Quaternion::Angle(body->rotation(), Quaternion::identity), 0.5f);
    EXPECT_NEAR(body->transform()->position().y, body->position().y, 1e-5f) << "transform follows the body";
}

TEST_F(CompoundBody, MovingHalfTheCellsToASecondBodyKeepsBothConsistent) {
    Ground();
    std::vector<GameObject*> items;
    Rigidbody* a = MakeMachine({0, 0.01f, 0}, items);
    Seconds(1.0f);
    const Vector3 restPos = a->transform()->position();
    const Quaternion restRot = a->transform()->rotation();

    // A split: a new body at the same pose takes the cells with x >= 2.5, keeping local poses.
    GameObject* splitRoot = GameObject::Create("Split");
    splitRoot->transform()->SetPositionAndRotation(restPos, restRot);
    Rigidbody* b = splitRoot->AddComponent<Rigidbody>();
    for (GameObject* item : items)
        if (item->transform()->localPosition().x > 2.5f) item->transform()->SetParent(splitRoot->transform(), false);
    a->SetMass(500);
    b->SetMass(500);
    a->ResetCenterOfMass();
    b->ResetCenterOfMass();

    EXPECT_EQ(a->centerOfMass(), Vector3(1.25f, 2.5f, 2.5f));
    EXPECT_EQ(b->centerOfMass(), Vector3(3.75f, 2.5f, 2.5f));

    // A cell that moved is hit as a child of the new body; one that stayed, of the old.
    RaycastHit hit;
    const Vector3 top = restPos + Vector3(0, 10, 0);
    ASSERT_TRUE(Physics::Raycast(top + Vector3(4.0f, 0, 1.0f), Vector3::down, hit));
    EXPECT_EQ(hit.rigidbody(), b);
    EXPECT_EQ(hit.collider()->transform()->parent(), splitRoot->transform());
    ASSERT_TRUE(Physics::Raycast(top + Vector3(1.0f, 0, 1.0f), Vector3::down, hit));
    EXPECT_EQ(hit.rigidbody(), a);

    Seconds(2.0f);
    for (Rigidbody* body : {a, b}) {
        SCOPED_TRACE(body->name());
        EXPECT_LT(body->velocity().magnitude(), 0.05f) << "the halves rest side by side, no push apart";
        EXPECT_NEAR(body->position().y, restPos.y, 0.02f);
        EXPECT_LT(Quaternion::Angle(body->rotation(), restRot), 1.0f);
    }
    EXPECT_NEAR(Vector3::Distance(a->position(), b->position()), 0.0f, 0.02f) << "both origins stay together";
}

TEST_F(CompoundBody, DisabledAndInactiveCellsLeaveTheCompound) {
    std::vector<GameObject*> items;
    Rigidbody* body = MakeMachine({0, 10, 0}, items);
    body->SetUseGravity(false);
    Steps(1);
    // Switch off every cell of the lower half: by disabling the collider or deactivating the object.
    for (GameObject* item : items) {
        if (item->transform()->localPosition().y > 2.5f) continue;
        if (item->transform()->localPosition().x < 2.5f)
            item->GetComponent<BoxCollider>()->SetEnabled(false);
        else
            item->SetActive(false);
    }
    body->ResetCenterOfMass();
    EXPECT_EQ(body->centerOfMass(), Vector3(2.5f, 3.75f, 2.5f));
    EXPECT_FALSE(Physics::Raycast({1, 0, 1}, Vector3::up, 11.0f)) << "nothing of the lower half is left";
    EXPECT_TRUE(Physics::Raycast({1, 0, 1}, Vector3::up, 20.0f));
}

TEST_F(CompoundBody, TransformMovedByCodeTeleportsTheBody) {
    Rigidbody* body = DynamicBox("Box", {0, 5, 0}, {1, 1, 1});
    body->SetUseGravity(false);
    Steps(1);
    body->transform()->SetPosition({10, 5, 0});
    Steps(1);
    EXPECT_NEAR(body->position().x, 10.0f, 1e-4f);
    EXPECT_TRUE(Physics::Raycast({10, 10, 0}, Vector3::down));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down));
}

// The world looks at transforms only when some moved since its own last write, and at a body's
// colliders only when something below the body moved: moves by code after steps where only
// physics moved things must still be seen.
TEST_F(CompoundBody, MovesByCodeAfterStepsThatOnlyPhysicsMovedAreSeen) {
    GameObject* wall = StaticBox("Wall", {0, 0.5f, 5}, {1, 1, 1});
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({0, 50, 0});
    root->AddComponent<Rigidbody>();
    GameObject* cell = GameObject::Create("Cell", root->transform());
    cell->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    GameObject* spare = GameObject::Create("Spare", root->transform());
    spare->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    Steps(10);  // the body falls: only physics writes transforms

    wall->transform()->SetPosition({20, 0.5f, 5});
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 10, 5}, Vector3::down, 20.0f)) << "the static wall left";
    EXPECT_TRUE(Physics::Raycast({20, 10, 5}, Vector3::down, 20.0f));

    Steps(5);
    spare->transform()->SetLocalPosition({30, 0, 0});
    Steps(1);
    const Vector3 at = root->transform()->TransformPoint({30, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 5, 0), Vector3::down, hit, 10.0f)) << "the cell moved in the body";
    EXPECT_EQ(hit.collider()->gameObject(), spare);

    Steps(5);
    spare->transform()->SetParent(nullptr, true);  // leaves the body: static now
    const Vector3 left = spare->transform()->position();
    Steps(5);
    ASSERT_TRUE(Physics::Raycast(left + Vector3(0, 5, 0), Vector3::down, hit, 10.0f));
    EXPECT_EQ(hit.collider()->gameObject(), spare);
    EXPECT_EQ(hit.collider()->attachedRigidbody(), nullptr);
}

}  // namespace

namespace {

// A trigger on a body that grows (a hovered marker) gets a new shape in the body's rebuild; its own
// object must take that shape before the world next looks at it.
TEST_F(CompoundBody, ATriggerThatGrowsOnABodyTakesItsNewShape) {
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({0, 5, 0});
    Rigidbody* body = root->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    GameObject* cell = GameObject::Create("Cell", root->transform());
    cell->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    GameObject* marker = GameObject::Create("Marker", root->transform());
    marker->transform()->SetLocalPosition({0, 0, 1});
    marker->transform()->SetLocalScale(Vector3::one * 0.1f);
    auto* sphere = marker->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetIsTrigger(true);
    Steps(1);
    const auto reaches = [](float y) {
        return Physics::Raycast({0, y, -5}, Vector3::forward, 20.0f, Physics::DefaultRaycastLayers,
                                QueryTriggerInteraction::Collide);
    };
    EXPECT_FALSE(reaches(5.3f)) << "too small to reach";
    for (int i = 0; i < 3; ++i) {
        marker->transform()->SetLocalScale(Vector3::one * (i % 2 ? 0.1f : 1.0f));
        Steps(1);
        EXPECT_EQ(reaches(5.3f), i % 2 == 0) << "step " << i;
    }
}

}  // namespace
