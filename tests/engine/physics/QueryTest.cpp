/*
 * Tests raycasts, sweeps and overlap queries on small scenes: what a hit reports, which colliders
 * the filters leave out, and whether a query sees changes made since the last step or the last
 * query. The Queries fixture supplies a three-cell body floating above a ground slab, and several
 * tests add their own objects well away from it. The tests for changes share one pattern: query
 * once so that the old state has been taken in, change something, then query again. The ExactHits
 * tests leave the cells out and compare box and hull surfaces with exact positions.
 */
#include "PhysicsTestScene.h"

#include <algorithm>
#include <array>
#include <functional>

#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace {

class Queries : public PhysicsScene {
protected:
    // A floating body of three cells along X (x = −1, 0, 1), each on its own child object.
    void SetUp() override {
        // The base set-up resets the engine, so it has to run before any object is made.
        PhysicsScene::SetUp();
        GameObject* root = GameObject::Create("Root");
        root->transform()->SetPosition({0, 2, 0});
        body = root->AddComponent<Rigidbody>();
        // Kinematic, so gravity does not pull the row down when a test steps the scene: it stays
        // at y = 2, with its tops at 2.5 and its undersides at 1.5.
        body->SetIsKinematic(true);
        for (int i = 0; i < 3; ++i) {
            GameObject* cell = GameObject::Create("Cell" + std::to_string(i), root->transform());
            // Subtracting 1 centres the row on the body; the unit cells touch at x = −0.5 and 0.5,
            // and the row spans −1.5 to 1.5.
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
    // The hit's transform is the body's, while its game object is the collider's own. Code that
    // needs the cell has to go through the collider or gameObject.
    EXPECT_EQ(hit.transform(), body->transform());
    EXPECT_EQ(hit.point, Vector3(1.2f, 2.5f, 0.1f));
    EXPECT_EQ(hit.normal, Vector3::up);
    // The cell's top is at 2 + 0.5 = 2.5, so a ray from y = 10 travels 7.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);

    ASSERT_TRUE(Physics::Raycast({-5, 2, 0}, Vector3::right, hit));
    EXPECT_EQ(hit.collider()->gameObject(), cells[0]) << "a ray along the row meets the first cell";
    EXPECT_EQ(hit.normal, Vector3::left);
}

TEST_F(Queries, LayerMaskExcludesAndTheMatrixDoesNotAffectQueries) {
    cells[1]->SetLayer(8);
    RaycastHit hit;
    // The mask names the layers to keep: ~(1 << 8) keeps all but layer 8, and 1 << 8 keeps that
    // layer alone.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit, 100, ~(1 << 8)));
    EXPECT_EQ(hit.collider()->gameObject()->name(), "Ground") << "the layer-8 cell is skipped, the ray goes on";
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit, 100, 1 << 8));
    EXPECT_EQ(hit.collider()->gameObject(), cells[1]);
    // Nothing in the scene is on layer 9, so the ray passes the cell and the ground alike.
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
    // Ignore and Collide each run against the opposite global setting, which shows that the
    // argument of a single query outranks it. UseGlobal runs with both settings, to show that it
    // follows them.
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
        // The sphere lies inside the zone and its lowest point is at y = 0.5, clear of the ground,
        // so the zone is the one collider it can report.
        const auto overlaps = Physics::OverlapSphere({5, 1, 0}, 0.5f, Physics::AllLayers, c.q);
        EXPECT_EQ(overlaps.size(), std::string(c.want) == "Zone" ? 1u : 0u);
    }
}

TEST_F(Queries, AllHitsSweepsAndOverlaps) {
    const auto all = Physics::RaycastAll({0, 10, 0}, Vector3::down, 100);
    // At x = 0 the ray is half a metre from either neighbour cell, so it meets the middle cell,
    // goes on, and meets the ground.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider()->gameObject(), cells[1]) << "nearest first";
    EXPECT_EQ(all[1].collider()->gameObject()->name(), "Ground");

    RaycastHit hit;
    // A sphere of radius 0.5 dropped just beside cell 2 (its edge is at x = 1.5) still clips it.
    ASSERT_TRUE(Physics::SphereCast({1.8f, 10, 0}, 0.5f, Vector3::down, hit, 100));
    // The sphere reaches from x = 1.3 to 2.3 and so catches the last 0.2 m of the cell, although
    // its centre passes outside.
    EXPECT_EQ(hit.collider()->gameObject(), cells[2]);
    EXPECT_FALSE(Physics::Raycast({1.8f, 10, 0}, Vector3::down, hit, 7.0f)) << "a thin ray would miss";
    ASSERT_TRUE(Physics::CapsuleCast({-3, 2, -0.4f}, {-3, 2, 0.4f}, 0.2f, Vector3::right, hit, 100));
    EXPECT_EQ(hit.collider()->gameObject(), cells[0]);
    // The capsule lies along Z with its axis at x = −3. Its radius of 0.2 leads the way to the
    // cell's face at x = −1.5, so it travels 1.3 m.
    EXPECT_NEAR(hit.distance, 3 - 1.5f - 0.2f, 0.01f);

    auto around = Physics::OverlapSphere({0.5f, 2, 0}, 0.2f);
    // The order of overlap results is not under test, so both lists are sorted by address before
    // they are compared. The sphere sits on the face that cells 1 and 2 share.
    std::sort(around.begin(), around.end());
    std::array<Collider*, 2> want{cells[1]->GetComponent<Collider>(), cells[2]->GetComponent<Collider>()};
    std::sort(want.begin(), want.end());
    ASSERT_EQ(around.size(), 2u) << "both cells that touch the sphere, once each";
    EXPECT_TRUE(std::equal(around.begin(), around.end(), want.begin()));

    std::array<Collider*, 1> buffer{};
    // Two colliders touch this sphere but the buffer holds one, so the result counts what was
    // written, not what was there to be found.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.5f, 2, 0}, 0.2f, buffer), 1) << "stops at the buffer's size";
    EXPECT_EQ(Physics::OverlapBox({0, 2, 0}, {2, 0.1f, 0.1f}).size(), 3u);
    // This sphere spans y = −0.1 to 0.3 and dips into the ground. The next one spans 1.0 to 1.4
    // and fits the gap under the cells, which begin at 1.5.
    EXPECT_TRUE(Physics::CheckSphere({0, 0.1f, 0}, 0.2f));
    EXPECT_FALSE(Physics::CheckSphere({0, 1.2f, 0}, 0.2f)) << "between the ground and the cells";
}

TEST_F(Queries, QueriesSeeObjectsMovedOrAddedSinceTheLastStep) {
    // With one step done, the post made next is new to a physics world that has already run; no
    // further step follows before the queries.
    Steps(1);
    GameObject* post = StaticBox("Post", {10, 1, 0}, {1, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider()->gameObject(), post);
    post->transform()->SetPosition({20, 1, 0});
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider()->gameObject(), post);
    // The body itself stays put and only the child's local place changes. The new top is at 2 + 3
    // + 0.5 = 5.5.
    cells[2]->transform()->SetLocalPosition({1, 3, 0});  // moved within its body
    ASSERT_TRUE(Physics::Raycast({1, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.point.y, 5.5f);
}

// Between two queries of one frame (no step), a change to a static collider or to any transform
// above it must be seen by the second query, however many other static colliders stand about.
TEST_F(Queries, EachChangeBetweenTwoQueriesIsSeenByTheSecond) {
    // The crates fill a grid from x = −40 to −21 and z = 40 to 49. None of the rays below passes
    // there, so they add bulk without taking a hit.
    for (int i = 0; i < 200; ++i) StaticBox("Crate" + std::to_string(i), {-40.0f + float(i % 20), 1, 40.0f + float(i / 20)}, {0.5f, 0.5f, 0.5f});
    struct Case {
        const char* why;
        std::function<void(GameObject* holder, GameObject* post)> change;
        Vector3 seenAt;   // a ray down here meets the post after the change
        bool goneFromOld;  // a ray down at the old place no longer meets it
    };
    // The post starts at (10, 1, 0) below a holder at the origin, and each seenAt follows from
    // that. A quarter turn of the holder about Y carries +X to −Z, so the post lands at (0, 1,
    // −10). Resized to 9 m it spans x = 5.5 to 14.5: a ray at 14 now meets it and the old place
    // still does, hence goneFromOld is false there.
    const Case cases[] = {
        {"moved itself", [](GameObject*, GameObject* p) { p->transform()->SetPosition({20, 1, 0}); }, {20, 10, 0}, true},
        {"its parent moved", [](GameObject* h, GameObject*) { h->transform()->SetPosition({0, 0, 15}); }, {10, 10, 15}, true},
        {"its parent rotated", [](GameObject* h, GameObject*) { h->transform()->SetRotation(Quaternion::Euler(0, 90, 0)); },
         {0, 10, -10}, true},
        {"resized", [](GameObject*, GameObject* p) { p->GetComponent<BoxCollider>()->SetSize({9, 2, 1}); }, {14, 10, 0}, false},
        {"reparented under a moved object",
         [](GameObject*, GameObject* p) {
             GameObject* other = GameObject::Create("Other");
             other->transform()->SetPosition({0, 0, -25});
             // With false the post keeps its local position, so it jumps with its new parent to
             // (10, 1, −25) instead of staying where it stood.
             p->transform()->SetParent(other->transform(), false);
         },
         {10, 10, -25}, true},
        {"moved after many other transforms moved",
         [](GameObject*, GameObject* p) {
             // Enough moves to overflow any bounded record of what changed.
             GameObject* spinner = GameObject::Create("Spinner");
             for (int i = 0; i < 20000; ++i) {
                 GameObject* g = GameObject::Create("Leaf", spinner->transform());
                 g->transform()->SetLocalPosition({float(i), 0, 0});
                 // Every second leaf is destroyed straight after its move, so transforms that no
                 // longer exist are part of the load too.
                 if (i % 2) DestroyImmediate(g);
             }
             // The post moves last, after all the others, so its change is the one that would be
             // lost if a full record simply dropped new entries.
             p->transform()->SetPosition({30, 1, 0});
         },
         {30, 10, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GameObject* holder = GameObject::Create("Holder");
        GameObject* post = GameObject::Create("Post", holder->transform());
        post->transform()->SetLocalPosition({10, 1, 0});
        post->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
        RaycastHit hit;
        // This query makes sure the post has been seen at its old place. Without it the change
        // would come before any query, and the case would show nothing about stale state.
        ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vector3::down, hit));
        ASSERT_EQ(hit.collider()->gameObject(), post);
        c.change(holder, post);
        ASSERT_TRUE(Physics::Raycast(c.seenAt, Vector3::down, hit));
        EXPECT_EQ(hit.collider()->gameObject(), post);
        if (c.goneFromOld) {
            ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vector3::down, hit));
            EXPECT_EQ(hit.collider()->gameObject()->name(), "Ground");
        }
        // The next case builds its post at the same place, so this one has to be gone first.
        DestroyImmediate(post);
        DestroyImmediate(holder);
        Steps(1);
    }
}

TEST_F(Queries, DisabledOrEnabledBetweenTwoQueriesIsSeenByTheSecond) {
    GameObject* post = StaticBox("Post", {10, 1, 0}, {1, 2, 1});
    auto* box = post->GetComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider(), box);
    post->transform()->SetPosition({12, 1, 0});
    // No query runs between the move and the disabling, so the move is still pending here and must
    // not bring the disabled box back into the results.
    box->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({12, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider()->gameObject()->name(), "Ground") << "disabled after a move: not hit";
    box->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({12, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider(), box) << "enabled again: hit where it now stands";
    box->SetEnabled(false);
    post->transform()->SetPosition({14, 1, 0});  // moved while disabled
    // Enabling has to take the transform as it is now, since the last place a query saw the box
    // was x = 12.
    box->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({14, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider(), box);
    // The collider's own enabled flag stays true here; the inactive object alone has to take it
    // out of the queries.
    post->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({14, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider()->gameObject()->name(), "Ground") << "its object deactivated";
}

// An object that moves every frame with nothing to collide below it (a character's limbs) may be
// looked at less; a collider that comes below it later must still move with it.
TEST_F(Queries, AColliderThatComesBelowAMovingObjectMovesWithIt) {
    struct Case {
        const char* why;
        std::function<void(GameObject* hand)> change;
    };
    // Each change leaves a 1 m box centred on the hand, so one check at the end serves them all.
    const Case cases[] = {
        {"a collider added to a limb", [](GameObject* hand) { hand->AddComponent<BoxCollider>()->SetSize({1, 1, 1}); }},
        {"an object with a collider made below",
         [](GameObject* hand) { GameObject::Create("Held", hand->transform())->AddComponent<BoxCollider>()->SetSize({1, 1, 1}); }},
        {"a standing box picked up",
         [](GameObject* hand) {
             GameObject* box = StaticBox("Held", {-30, 0.5f, -30}, {1, 1, 1});
             // The box first stands far off as a static collider, and false drops that world
             // place. The zero local position then centres it on the hand.
             box->transform()->SetParent(hand->transform(), false);
             box->transform()->SetLocalPosition(Vector3::zero);
         }},
        {"a disabled collider below enabled",
         [](GameObject* hand) { hand->transform()->GetChild(0)->GetComponent<BoxCollider>()->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GameObject* walker = GameObject::Create("Walker");
        GameObject* arm = GameObject::Create("Arm", walker->transform());
        GameObject* hand = GameObject::Create("Hand", arm->transform());
        hand->transform()->SetLocalPosition({0, 1, 0});
        // The last case reaches this object as the hand's child 0. In the other cases its disabled
        // collider stays below the hand and must not be hit.
        GameObject* spare = GameObject::Create("Spare", hand->transform());
        spare->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        spare->GetComponent<BoxCollider>()->SetEnabled(false);
        RaycastHit hit;
        for (int i = 0; i < 3; ++i) {  // moves with nothing to collide below it
            walker->transform()->SetPosition({float(i), 0, 20});
            ASSERT_TRUE(Physics::Raycast({float(i), 10, 20}, Vector3::down, hit));
            ASSERT_EQ(hit.collider()->gameObject()->name(), "Ground");
        }
        c.change(hand);
        // Two places are tried, because a single hit could come from the change itself refreshing
        // the collider. The second shows that it goes on following the walker.
        for (const float x : {10.0f, 14.0f}) {
            walker->transform()->SetPosition({x, 0, 20});
            ASSERT_TRUE(Physics::Raycast({x, 10, 20}, Vector3::down, hit));
            EXPECT_NE(hit.collider()->gameObject()->name(), "Ground") << "met where it was carried, x " << x;
            // The hand is 1 m up and the box reaches half a metre above it.
            EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
        }
        DestroyImmediate(walker);
        Steps(1);
    }
}

// The step moves bodies by writing their transforms; a character standing below one (on a cart,
// in a falling crate) is no part of the body and must be met where the step left it, with nothing
// else moved before the query.
TEST_F(Queries, ACharacterBelowABodyTheStepMovedIsMetWhereItWasCarried) {
    struct Case {
        const char* why;
        bool kinematic;  // carried by MovePosition, else falling under gravity
    };
    for (const Case& c : {Case{"carried by a kinematic move", true}, Case{"falling with a dynamic body", false}}) {
        SCOPED_TRACE(c.why);
        GameObject* cart = GameObject::Create("Cart");
        cart->transform()->SetPosition({20, 10, 0});
        // The cart's box is small and its top is at 10.1, well below the rider's capsule, so the
        // rays aimed at the rider do not meet it.
        cart->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        auto* rb = cart->AddComponent<Rigidbody>();
        rb->SetIsKinematic(c.kinematic);
        GameObject* rider = GameObject::Create("Rider", cart->transform());
        rider->transform()->SetLocalPosition({0, 1, 0});
        auto* cc = rider->AddComponent<CharacterController>();
        cc->SetHeight(2);
        cc->SetRadius(0.4f);
        // The capsule's middle is 1 m above the rider, who is 1 m above the cart: 10 + 1 + 1 = 12,
        // the height of the first ray.
        cc->SetCenter({0, 1, 0});
        Steps(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({16, 12, 0}, Vector3::right, hit));
        ASSERT_EQ(hit.collider(), cc);
        if (c.kinematic) {
            for (int i = 1; i <= 10; ++i) {
                // Ten moves of 0.5 m carry the cart 5 m along Z, far enough that the capsule is
                // clear of its old place.
                rb->MovePosition({20, 10, 0.5f * float(i)});
                Steps(1);
            }
        } else {
            Steps(40);  // falls about 3 m
        }
        // The position is only read, and then raised to the capsule's middle. Writing a transform
        // here could itself refresh the collider and hide a move by the step that went unnoticed.
        const Vector3 at = rider->transform()->position() + Vector3(0, 1, 0);
        ASSERT_GT((at - Vector3(20, 12, 0)).magnitude(), 2.0f) << "the step moved it";
        ASSERT_TRUE(Physics::Raycast({16, at.y, at.z}, Vector3::right, hit));
        EXPECT_EQ(hit.collider(), cc) << "met where it stands now";
        // Neither case moves along X, so the near side of the capsule stays at 20 − 0.4 = 19.6.
        EXPECT_NEAR(hit.point.x, 19.6f, 1e-3f);
        // Eight metres take the ray to x = 24, right across the capsule's old place, so a collider
        // left behind would be hit.
        EXPECT_FALSE(Physics::Raycast({16, 12, 0}, Vector3::right, hit, 8)) << "no longer where it was";
        DestroyImmediate(cart);
        Steps(1);
    }
}

}  // namespace

namespace {

// A unit cube as a convex hull, for the exact-hit and resting cases.
std::shared_ptr<CollisionMesh> HullCube() {
    auto m = std::make_shared<CollisionMesh>();
    // The three low bits of i choose the signs of x, y and z: i = 5, binary 101, gives (0.5, −0.5,
    // 0.5). Together the eight values give each corner once.
    for (int i = 0; i < 8; ++i) m->vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // Points only, as item templates build their hulls; the hull is what the queries must meet.
    return m;
}

// Adds nothing to the base; it gives these tests a suite of their own, without the floating cells
// that Queries sets up.
class ExactHits : public PhysicsScene {};

TEST_F(ExactHits, RaysMeetBoxAndHullFacesExactlyWhereverTheyLand) {
    // Both shapes are turned 30 degrees about Y and scaled, so only an exact test lands on the face.
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({0, 1, 0});
    box->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    box->transform()->SetLocalScale({2, 1, 1});
    box->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    GameObject* hull = GameObject::Create("Hull");
    hull->transform()->SetPosition({10, 1, 0});
    hull->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    hull->transform()->SetLocalScale({2, 1, 1});
    MeshCollider* mc = hull->AddComponent<MeshCollider>();
    // The mesh has points but no triangles, so a convex hull is the one shape that can be made
    // from it.
    mc->SetConvex(true);
    mc->SetSharedMesh(HullCube());
    Steps(1);

    struct Case { Vector3 origin; Vector3 direction; const char* why; };
    // In the shape's own axes the top is 2 m by 1 m. The second ray, at (0.7, 0.15), turns into
    // about x = 0.53, z = 0.48 there, just inside the half-depth of 0.5.
    const Case cases[] = {
        {{0.1f, 5, 0.05f}, Vector3::down, "near the centre of the top"},
        {{0.7f, 5, 0.15f}, Vector3::down, "far off centre, 2 cm from an edge (inside the margin's rounding)"},
        {{-0.3f, 5, -0.3f}, Vector3(0.2f, -1, 0.1f), "a slanted ray"},
    };
    for (const Case& c : cases) {
        for (const float offset : {0.0f, 10.0f}) {
            SCOPED_TRACE(std::string(c.why) + (offset > 0 ? " (hull)" : " (box)"));
            // The hull stands 10 m along X from the box in the same pose, so the offset aims the
            // same ray at either shape.
            const Vector3 origin = c.origin + Vector3(offset, 0, 0);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(origin, c.direction, hit));
            EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f) << "on the top face, not a margin above it";
            EXPECT_NEAR(hit.normal.x, 0.0f, 1e-4f);
            EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
            EXPECT_NEAR(hit.normal.z, 0.0f, 1e-4f);
            // The slanted direction is longer than 1, so this also checks that the distance comes
            // in metres and not in multiples of the direction vector.
            EXPECT_NEAR(hit.distance, Vector3::Distance(origin, hit.point), 1e-4f);
        }
    }
    // Passing 7 cm outside the box's footprint is a miss, however long the ray.
    RaycastHit none;
    // In the box's own axes this point is at about z = 0.57, past the half-depth of 0.5. The
    // second ray asks the same of the hull.
    EXPECT_FALSE(Physics::Raycast({0.8f, 5, 0.2f}, Vector3::down, none));
    EXPECT_FALSE(Physics::Raycast({10.8f, 5, 0.2f}, Vector3::down, none));
    // A side face of the turned, stretched box: the normal follows the turn.
    RaycastHit side;
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, Vector3::forward, side));
    EXPECT_TRUE(side.normal == Quaternion::Euler(0, 30, 0) * Vector3::back) << side.normal.x << " " << side.normal.z;
}

TEST_F(ExactHits, ConvexHullsRestOnTheirOwnSurface) {
    Ground();
    GameObject* cube = GameObject::Create("HullCube");
    cube->transform()->SetPosition({0, 2, 0});
    MeshCollider* mc = cube->AddComponent<MeshCollider>();
    mc->SetConvex(true);
    mc->SetSharedMesh(HullCube());
    cube->AddComponent<Rigidbody>();
    // The fall from y = 2 to 0.5 takes about 0.55 s, and the rest of the time lets the cube
    // settle.
    Seconds(3);
    EXPECT_NEAR(cube->transform()->position().y, 0.5f, 0.01f) << "not lifted by the hull's collision margin";
}

}  // namespace
