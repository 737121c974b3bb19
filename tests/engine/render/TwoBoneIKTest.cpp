/*
 * Poses a two-bone arm with TwoBoneIK::Solve and reads the result back from the transforms, which
 * the solver turns in place. A last test shares the fixture to render one frame through a camera
 * that is switched off.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TwoBoneIK.h"
#include "engine/scene/Transform.h"

namespace {

class TwoBone : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // A straight arm hanging down: shoulder at 1.5, elbow at 1.2, hand at 0.9.
        upper = GameObject::Create("Upper")->transform();
        upper->SetPosition({0, 1.5f, 0});
        lower = GameObject::Create("Lower", upper)->transform();
        lower->SetLocalPosition({0, -0.3f, 0});
        end = GameObject::Create("Hand", lower)->transform();
        end->SetLocalPosition({0, -0.3f, 0});
    }
    Transform *upper = nullptr, *lower = nullptr, *end = nullptr;
};

TEST_F(TwoBone, ReachesAGoalInRangeBendingTowardsTheHint) {
    // The goal is sqrt(0.2² + 0.4²), about 0.447, from the shoulder, within the arm's 0.3 + 0.3 =
    // 0.6, so the elbow has to bend.
    const Vector3 goal(0, 1.3f, 0.4f);
    TwoBoneIK::Solve(*upper, *lower, *end, goal, Quaternion::Euler(0, 45, 0), {0, 1.2f, -1}, 1, 1);
    EXPECT_LT(Vector3::Distance(end->position(), goal), 1e-3f);
    EXPECT_NEAR(Vector3::Distance(upper->position(), lower->position()), 0.3f, 1e-4f) << "bones keep their length";
    // The line from shoulder to goal has its middle at z = 0.2; the hint lies at z = -1, so the
    // elbow must be below that.
    EXPECT_LT(lower->position().z, 0.2f) << "the elbow bends to the hint's side";
    EXPECT_TRUE(end->rotation() == Quaternion::Euler(0, 45, 0));
}

TEST_F(TwoBone, OutOfReachStretchesAtTheGoalAndZeroWeightKeepsThePose) {
    const Vector3 goal(0, 1.5f, 2.0f);
    const Quaternion before = upper->rotation();
    // Zero weights go first, while the arm still has the pose stored in before.
    TwoBoneIK::Solve(*upper, *lower, *end, goal, Quaternion::identity, {0, 1.2f, -1}, 0, 0);
    EXPECT_TRUE(upper->rotation() == before);
    TwoBoneIK::Solve(*upper, *lower, *end, goal, Quaternion::identity, {0, 1.2f, -1}, 1, 0);
    // Shoulder and goal share y = 1.5, so the arm stretches level and the hand stops at its full
    // length, 0.6.
    EXPECT_NEAR(end->position().z, 0.6f, 1e-3f);
    EXPECT_NEAR(end->position().y, 1.5f, 1e-3f);
}

TEST_F(TwoBone, ACameraRendersOnRequestWithAReplacementShader) {
    GameObject* obj = GameObject::Create("DepthCamera");
    auto* cam = obj->AddComponent<Camera>();
    // Disabled, so the picture comes from the explicit call below. Nothing in the scene is
    // drawable, which leaves the background colour in the pixel.
    cam->SetEnabled(false);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(1, 0, 0, 1);
    cam->targetTexture = std::make_shared<RenderTexture>(1024, 576, 0);
    cam->depthTextureMode = DepthTextureMode::Depth;
    cam->RenderWithShader("Hidden/Depth", "");
    EXPECT_EQ(cam->targetTexture->colorBuffer().GetPixel32(10, 10), Color32(255, 0, 0, 255));
    EXPECT_TRUE(cam->replacementShader().empty()) << "the replacement lasts one render";
}

}  // namespace
