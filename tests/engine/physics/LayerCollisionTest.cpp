/*
 * Checks that ignored layers and ignored collider pairs decide what the ground or a post holds up.
 * The outcome is read from heights after one second, so a filter that fails shows as a box resting
 * where it should fall, or the reverse.
 */
#include "PhysicsTestScene.h"

#include "engine/physics/Physics.h"

namespace {

class Layers : public PhysicsScene {};

TEST_F(Layers, MatrixAndIgnoredPairsDecideWhatFallsThrough) {
    struct Case {
        int boxLayer;
        bool ignoreLayers;    // IgnoreLayerCollision(8, 0)
        bool ignorePair;      // IgnoreCollision(box, ground)
        bool falls;
        const char* why;
    };
    const Case cases[] = {
        {0, false, false, false, "default layers collide"},
        {8, true, false, true, "layer 8 ignores the ground's layer 0"},
        {9, true, false, false, "other layers still collide"},
        {0, false, true, true, "an ignored pair of colliders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The layer matrix must be back at its default for each case: the third row sets it again,
        // but the fourth expects it clear.
        Engine::Reset();
        GameObject* ground = Ground();
        Rigidbody* box = DynamicBox("Box", {0, 1, 0}, {1, 1, 1});
        box->gameObject()->SetLayer(c.boxLayer);
        if (c.ignoreLayers) Physics::IgnoreLayerCollision(8, 0);
        if (c.ignorePair)
            Physics::IgnoreCollision(box->GetComponent<Collider>(), ground->GetComponent<Collider>());
        // Asked with the layers swapped, so this also checks that the setting holds in both
        // directions.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(0, 8), c.ignoreLayers);
        Seconds(1.0f);
        EXPECT_EQ(box->position().y < -1.0f, c.falls);
    }
}

TEST_F(Layers, ChildLayersInOneCompoundAreFilteredPerCell) {
    // One body, two cells side by side on different layers, over two posts; layer 8 ignores the
    // posts' layer 9. The body must tip over the post it may not touch.
    Physics::IgnoreLayerCollision(8, 9);
    GameObject* left = StaticBox("LeftPost", {-1, 0.5f, 0}, {1, 1, 1});
    GameObject* right = StaticBox("RightPost", {1, 0.5f, 0}, {1, 1, 1});
    left->SetLayer(9);
    right->SetLayer(9);
    // Well below the posts, whose tops are at y = 1, so B has room to sink.
    Ground(-5);
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({0, 1.6f, 0});
    Rigidbody* body = root->AddComponent<Rigidbody>();
    GameObject* a = GameObject::Create("A", root->transform());
    a->transform()->SetLocalPosition({-1, 0, 0});
    a->AddComponent<BoxCollider>();
    GameObject* b = GameObject::Create("B", root->transform());
    b->transform()->SetLocalPosition({1, 0, 0});
    b->AddComponent<BoxCollider>();
    // Only B changes layer. A still collides with its post, and that one-sided support is what
    // tips the shared body.
    b->SetLayer(8);
    Seconds(1.0f);
    EXPECT_LT(b->transform()->position().y, a->transform()->position().y - 0.5f) << "B sinks through its post";
    EXPECT_GT(a->transform()->position().y, 0.8f) << "A rests on its post";
    (void)body;
}

}  // namespace
