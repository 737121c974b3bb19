#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "core/components/TransformHack.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

class TransformHackTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST_F(TransformHackTest, SnapsToItsBodyThenLeadsItAndLetsGo) {
    GameObject* bodyObject = GameObject::Create("Root");
    bodyObject->transform()->SetPosition({1, 2, 3});
    auto* body = bodyObject->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* hack = GameObject::Create("TransformHack-root")->AddComponent<TransformHack>();
    hack->Target = body;
    Engine::Step(0.02f);

    // Switched on: the companion first jumps to the body, so the body does not jump.
    body->SetIsKinematic(true);
    hack->SetIsKinematic(true);
    ExpectNear(hack->transform()->position(), {1, 2, 3}, "snapped to the body");
    Engine::Step(0.02f);
    ExpectNear(body->transform()->position(), {1, 2, 3}, "no jump on the first frame");

    // Carried: the body follows the companion.
    hack->transform()->SetPosition({5, 2, 3});
    for (int i = 0; i < 5; ++i) Engine::Step(0.02f);
    ExpectNear(body->transform()->position(), {5, 2, 3}, "follows");

    // Let go: the body stays where the last frame put it; the companion no longer leads it.
    hack->SetIsKinematic(false);
    hack->transform()->SetPosition({9, 9, 9});
    for (int i = 0; i < 5; ++i) Engine::Step(0.02f);
    ExpectNear(body->transform()->position(), {5, 2, 3}, "left where it was");

    // A second switch-on snaps again instead of pulling the body to the stale companion.
    hack->SetIsKinematic(true);
    ExpectNear(hack->transform()->position(), {5, 2, 3}, "snapped again");
}

}  // namespace
