/*
 * Checks the transform hierarchy: conversion between local and world values, reparenting, sibling
 * order, rotation helpers and change stamps. The tests build small trees with GameObject::Create,
 * change one transform and read the effect on it or on its relatives. World values come from
 * combining a transform's local values with those of its parents, so a change high up must show in
 * a descendant that was read before. The expected numbers follow one convention: a yaw of 90
 * degrees turns +Z to +X and +X to -Z.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SceneTestFixture.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

// The tolerance is absolute and applies to x, y and z separately.
void ExpectNear(const Vector3& got, const Vector3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped. For unit quaternions the dot is the cosine of half the angle between them, so 1e-5
// allows a difference of about half a degree.
void ExpectSameRotation(const Quaternion& got, const Quaternion& want) {
    EXPECT_GT(std::abs(Quaternion::Dot(got, want)), 1.0f - 1e-5f)
        << "got (" << got.x << "," << got.y << "," << got.z << "," << got.w << ")";
}

class SceneTransform : public SceneTest {};

TEST_F(SceneTransform, WorldFromParentWithRotationAndScale) {
    Transform* parent = GameObject::Create("p")->transform();
    parent->SetLocalPosition({1, 2, 3});
    parent->SetLocalRotation(Quaternion::Euler(0, 90, 0));  // local +Z maps to world +X
    parent->SetLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("c", parent)->transform();
    child->SetLocalPosition({0, 0, 1});
    child->SetLocalRotation(Quaternion::Euler(90, 0, 0));

    ExpectNear(child->position(), {3, 2, 3});  // 1 + 2 * (+X)
    ExpectSameRotation(child->rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0));
    ExpectNear(child->lossyScale(), {2, 2, 2});
    // The child's own rotation applies first and the parent's second. The pitch turns +Z to -Y,
    // which the parent's yaw then leaves unchanged.
    ExpectNear(child->forward(), Quaternion::Euler(0, 90, 0) * (Quaternion::Euler(90, 0, 0) * Vector3::forward));
    ExpectNear(parent->TransformPoint({0, 0, 1}), {3, 2, 3});
    // Undoes the steps in reverse: minus the position gives (2, 0, 0), minus the yaw gives (0, 0,
    // 2), and dividing by the scale gives (0, 0, 1).
    ExpectNear(parent->InverseTransformPoint({3, 2, 3}), {0, 0, 1});
    {
        SCOPED_TRACE("directions ignore scale");
        ExpectNear(parent->TransformDirection(Vector3::forward), {1, 0, 0});
    }
    {
        SCOPED_TRACE("vectors take scale");
        ExpectNear(parent->TransformVector(Vector3::forward), {2, 0, 0});
    }
    ExpectNear(parent->InverseTransformVector({2, 0, 0}), Vector3::forward);
    ExpectNear(parent->InverseTransformDirection({1, 0, 0}), Vector3::forward);

    // The cache follows a move of the root.
    parent->SetPosition({0, 0, 0});
    // The child's position was already read above, so a stored world value that missed the
    // parent's move would still give (3, 2, 3).
    ExpectNear(child->position(), {2, 0, 0});
    // A matrix times its inverse is the identity, so this fails if only one of the two was
    // refreshed after the move.
    const Matrix4x4 m = child->localToWorldMatrix() * child->worldToLocalMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], Matrix4x4::identity.m[i], 1e-5f) << "element " << i;
}

// World setters must store local values that undo the parent. The scale differs per axis, so the
// order of the steps matters.
TEST_F(SceneTransform, SetWorldValuesUnderAParent) {
    Transform* parent = GameObject::Create("p")->transform();
    parent->SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 0, 90));
    parent->SetLocalScale({3, 1, 1});
    Transform* child = GameObject::Create("c", parent)->transform();
    // The offset from the parent is (0, 3, 0). Turned back by 90 degrees about Z it is (3, 0, 0),
    // and divided by the scale it is (1, 0, 0). Dividing before turning would leave (3, 0, 0).
    child->SetPosition({5, 3, 0});
    {
        SCOPED_TRACE("world +Y is the parent's +X (rotated 90 about Z)");
        ExpectNear(child->localPosition(), {1, 0, 0});
    }
    child->SetRotation(Quaternion::identity);
    // For a world rotation of identity the local one has to be the inverse of the parent's.
    ExpectSameRotation(child->localRotation(), Quaternion::Euler(0, 0, -90));
    child->SetEulerAngles({0, 45, 0});
    ExpectNear(child->eulerAngles(), {0, 45, 0});
}

TEST_F(SceneTransform, SetParentKeepsWorldOrLocal) {
    struct Case {
        bool worldPositionStays;
        Vector3 wantWorld, wantLocal;
        const char* why;
    };
    // With the parent at x = 7 and the object at x = 4, keeping the world pose gives local 4 - 7 =
    // -3, and keeping the local pose gives world 7 + 4 = 11.
    const Case cases[] = {
        {true, {4, 0, 0}, {-3, 0, 0}, "world stays: local is recomputed against the new parent"},
        {false, {11, 0, 0}, {4, 0, 0}, "local stays: the object moves with its new parent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both cases run in one engine and reuse the names, so the checks compare pointers and do
        // not look objects up by name.
        Transform* parent = GameObject::Create("p")->transform();
        parent->SetPosition({7, 0, 0});
        Transform* t = GameObject::Create("t")->transform();
        t->SetPosition({4, 0, 0});
        t->SetParent(parent, c.worldPositionStays);
        ExpectNear(t->position(), c.wantWorld);
        ExpectNear(t->localPosition(), c.wantLocal);
        EXPECT_EQ(t->parent(), parent);
        EXPECT_EQ(parent->GetChild(0), t);
    }
}

// Keeping the world pose must also cancel the parent's rotation and scale: a world scale of 1
// under a scale of 2 becomes a local 0.5. Without a parent, local and world values are the same
// again.
TEST_F(SceneTransform, SetParentWorldStaysWithRotationAndScale) {
    Transform* parent = GameObject::Create("p")->transform();
    parent->SetPositionAndRotation({1, 1, 1}, Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    Transform* t = GameObject::Create("t")->transform();
    t->SetPositionAndRotation({3, 1, 1}, Quaternion::Euler(0, 90, 0));
    t->SetParent(parent, true);
    ExpectNear(t->position(), {3, 1, 1});
    ExpectSameRotation(t->localRotation(), Quaternion::identity);
    ExpectNear(t->localScale(), {0.5f, 0.5f, 0.5f});
    ExpectNear(t->lossyScale(), {1, 1, 1});
    t->SetParent(nullptr, true);
    ExpectNear(t->localPosition(), {3, 1, 1});
    ExpectNear(t->localScale(), {1, 1, 1});
}

// A transform below itself would turn the tree into a loop, and a walk up the parents would not
// end. Both attempts must leave the existing links as they were.
TEST_F(SceneTransform, ParentingIntoOwnSubtreeIsRefused) {
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b", a)->transform();
    b->SetParent(b);
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_TRUE(LoggedErrorContaining("cannot become a child"));
}

TEST_F(SceneTransform, SiblingOrderAndDetach) {
    Transform* p = GameObject::Create("p")->transform();
    Transform* a = GameObject::Create("a", p)->transform();
    Transform* b = GameObject::Create("b", p)->transform();
    Transform* c = GameObject::Create("c", p)->transform();
    // Joins the child names in sibling order, so one string compare covers the whole list.
    auto order = [&] {
        std::string s;
        for (int i = 0; i < p->childCount(); ++i) s += p->GetChild(i)->name();
        return s;
    };
    EXPECT_EQ(order(), "abc");
    c->SetAsFirstSibling();
    EXPECT_EQ(order(), "cab");
    // The index counts places after the move: with c taken out, "ab" remains, and inserting c at 1
    // gives "acb".
    c->SetSiblingIndex(1);
    EXPECT_EQ(order(), "acb");
    a->SetAsLastSibling();
    EXPECT_EQ(order(), "cba");
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetSiblingIndex(99);
    EXPECT_EQ(order(), "cab") << "clamped to the last place";
    EXPECT_TRUE(b->IsChildOf(p));
    // A transform counts as a child of itself here.
    EXPECT_TRUE(p->IsChildOf(p));
    EXPECT_FALSE(p->IsChildOf(b));
    EXPECT_EQ(b->root(), p);
    // Three children use the indices 0 to 2; an index past the end gives null.
    EXPECT_EQ(p->GetChild(3), nullptr);
    p->SetPosition({1, 0, 0});
    p->DetachChildren();
    EXPECT_EQ(p->childCount(), 0);
    {
        SCOPED_TRACE("detached children keep their world pose");
        // The children have local position zero, so they stood at the parent's (1, 0, 0) and must
        // now hold that value themselves.
        ExpectNear(a->position(), {1, 0, 0});
    }
}

TEST_F(SceneTransform, RotateLookAtAndRotateAround) {
    Transform* t = GameObject::Create("t")->transform();
    t->Rotate(0, 90, 0);
    ExpectNear(t->forward(), {1, 0, 0});
    t->Rotate(Vector3::right, 90, Space::Self);  // pitch about its own right (world -Z now)
    ExpectNear(t->forward(), {0, -1, 0});
    t->SetRotation(Quaternion::identity);
    // Starts from identity again because the turns above add up.
    t->Rotate(Vector3::up, 90, Space::World);
    ExpectNear(t->forward(), {1, 0, 0});

    t->SetPosition({0, 0, 0});
    t->LookAt(Vector3(0, 0, -5));
    ExpectNear(t->forward(), {0, 0, -1});

    t->SetPositionAndRotation({1, 0, 0}, Quaternion::identity);
    // Moves the object around the pivot and turns it by the same angle: +X goes to -Z for the
    // position, and +Z goes to +X for the forward direction.
    t->RotateAround(Vector3::zero, Vector3::up, 90);
    ExpectNear(t->position(), {0, 0, -1});
    ExpectNear(t->forward(), {1, 0, 0});

    t->SetPositionAndRotation(Vector3::zero, Quaternion::Euler(0, 90, 0));
    t->Translate(Vector3::forward);
    {
        SCOPED_TRACE("Self moves along its own axes");
        ExpectNear(t->position(), {1, 0, 0});
    }
    t->Translate(Vector3::forward, Space::World);
    // The world move adds +Z to the (1, 0, 0) left by the Self move, whatever the object's
    // rotation.
    ExpectNear(t->position(), {1, 0, 1});
}

// Stamps come from one rising counter. A reader remembers the current value; a transform whose
// stamp is greater has changed since, and one that is equal or lower has not.
TEST_F(SceneTransform, ChangeStampsReachTheSubtree) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* mid = GameObject::Create("mid", root)->transform();
    Transform* leaf = GameObject::Create("leaf", mid)->transform();
    Transform* other = GameObject::Create("other")->transform();
    const std::uint64_t seen = Transform::currentChangeStamp();

    root->SetPosition({1, 0, 0});
    EXPECT_GT(leaf->worldChangeStamp(), seen) << "a parent's move changes the leaf's world pose";
    EXPECT_LE(leaf->localChangeStamp(), seen) << "but not its local pose";
    EXPECT_LE(other->worldChangeStamp(), seen);

    const std::uint64_t seen2 = Transform::currentChangeStamp();
    // The leaf's local position is zero before and after, since mid sits at the root's origin. The
    // stamp must rise all the same, because a reader has to notice the new parent.
    leaf->SetParent(root, true);
    EXPECT_GT(leaf->localChangeStamp(), seen2) << "reparenting counts as a change";
    EXPECT_LE(mid->worldChangeStamp(), seen2);
    ExpectNear(leaf->position(), {1, 0, 0});
}

// The descendant stamp lets a reader see that something below a transform changed, be it a pose,
// an added child or a removed one, without walking the subtree. The transform's own pose does not
// count.
TEST_F(SceneTransform, DescendantStampMovesForChangesBelowOnly) {
    // body ─ mid ─ leaf, body ─ side; other is a separate root.
    Transform* body = GameObject::Create("body")->transform();
    Transform* mid = GameObject::Create("mid", body)->transform();
    Transform* leaf = GameObject::Create("leaf", mid)->transform();
    Transform* side = GameObject::Create("side", body)->transform();
    Transform* other = GameObject::Create("other")->transform();
    struct Case {
        std::function<void()> change;
        bool bodyMoves, midMoves;
        const char* why;
    };
    // The rows share one tree and run in order. The leaf leaves for other and comes back to mid
    // before other is moved, and side is scaled before it is destroyed.
    const Case cases[] = {
        {[&] { body->SetPosition({1, 2, 3}); }, false, false, "its own pose is not below it"},
        {[&] { leaf->SetLocalPosition({0, 1, 0}); }, true, true, "a grandchild's pose"},
        {[&] { side->SetLocalScale({2, 2, 2}); }, true, false, "a child's scale; a sibling subtree is untouched"},
        {[&] { GameObject::Create("new", leaf->transform()); }, true, true, "a child added deep below"},
        {[&] { leaf->SetParent(other, true); }, true, true, "a child leaving"},
        {[&] { leaf->SetParent(mid, false); }, true, true, "a child arriving"},
        {[&] { DestroyImmediate(side->gameObject()); }, true, false, "a child destroyed"},
        {[&] { other->SetPosition({5, 0, 0}); }, false, false, "another tree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Read again for each row, so a change made by an earlier row does not count for this one.
        const std::uint64_t bodySeen = body->descendantChangeStamp(), midSeen = mid->descendantChangeStamp();
        c.change();
        EXPECT_EQ(body->descendantChangeStamp() != bodySeen, c.bodyMoves);
        EXPECT_EQ(mid->descendantChangeStamp() != midSeen, c.midMoves);
        // The stamp must not run ahead of the global counter, or a reader that remembered the
        // counter would see a change where there was none.
        EXPECT_LE(body->descendantChangeStamp(), Transform::currentChangeStamp());
    }
}

}  // namespace
