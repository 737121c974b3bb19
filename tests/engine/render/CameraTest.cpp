/*
 * Checks how Camera converts between world, screen, viewport and clip space, which camera counts
 * as the main one, and what rendering and capture give without a graphics device. Several tests
 * repeat the same checks over a table of poses, so perspective and orthographic views obey the
 * same rules. Pixel numbers rest on a screen of 1280 by 720, whose centre is (640, 360). A screen
 * point carries its distance from the camera in z, which is what lets it be turned back into a
 * world point.
 */
#include "SceneFixture.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessScreenCapture.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ScreenCapture.h"

namespace {

// Angles are in degrees, and the text only labels failures.
struct Pose {
    Vector3 position;
    Vector3 euler;
    bool orthographic;
    const char* why;
};

const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, false, "perspective at the origin looking along +Z"},
    {{3, 2, -7}, {20, 135, 0}, false, "perspective, pitched and turned"},
    {{0, 10, 0}, {90, 0, 0}, false, "perspective looking straight down"},
    {{1, 1, 1}, {-10, 30, 15}, true, "orthographic, rolled"},
};

class CameraTest : public SceneTest {
protected:
    // The camera belongs to its new GameObject and stays in the scene, so a loop over poses leaves
    // several behind. That does no harm where a test asks only its own camera.
    Camera* MakeCamera(const Pose& p) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(p.position);
        go->transform()->SetRotation(Quaternion::Euler(p.euler));
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = p.orthographic;
        return cam;
    }
};

// Takes away the part of d that runs along the ray and measures the rest, which needs a direction
// of length 1. With the origin at zero, direction (0, 0, 1) and p = (3, 4, 10), the part along is
// 10, (3, 4, 0) remains and the result is 5. It measures to the endless line, so a point behind
// the origin counts as near too.
float DistanceToRay(const Ray& r, const Vector3& p) {
    const Vector3 d = p - r.origin;
    return (d - r.direction * Vector3::Dot(d, r.direction)).magnitude();
}

}  // namespace

TEST_F(CameraTest, APointStraightAheadIsTheScreenCentre) {
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.why);
        Camera* cam = MakeCamera(pose);
        const Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 12.0f;
        const Vector3 s = cam->WorldToScreenPoint(ahead);
        EXPECT_NEAR(s.x, 640.0f, 1e-2f);
        EXPECT_NEAR(s.y, 360.0f, 1e-2f);
        EXPECT_NEAR(s.z, 12.0f, 1e-4f) << "z is the distance in front of the camera";
    }
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripAndRaysPassThroughThePoint) {
    // Given in the camera's own space with z above zero, so they lie in front of it whatever the
    // pose.
    const Vector3 targets[] = {{1, 2, 3}, {-4, 0.5f, 9}, {6, -3, 20}};
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.why);
        Camera* cam = MakeCamera(pose);
        for (const Vector3& local : targets) {
            // Put the target in front of this camera.
            const Vector3 p = cam->transform()->TransformPoint(local);
            const Vector3 s = cam->WorldToScreenPoint(p);
            // Works only because s still has its z; x and y alone would fit every point along the
            // ray.
            const Vector3 back = cam->ScreenToWorldPoint(s);
            EXPECT_LT(Vector3::Distance(back, p), 1e-3f);
            const Ray ray = cam->ScreenPointToRay(s);
            EXPECT_LT(DistanceToRay(ray, p), 1e-3f);
            // Needed beside the distance check, which a ray turned the wrong way round would also
            // pass.
            EXPECT_GT(Vector3::Dot(ray.direction, p - ray.origin), 0.0f) << "the ray points at it, not away";
            // Rays start on the near plane.
            const Vector3 origin = cam->transform()->InverseTransformPoint(ray.origin);
            EXPECT_NEAR(origin.z, cam->nearClipPlane, 1e-4f);
        }
    }
}

TEST_F(CameraTest, LeftHandedScreenAxes) {
    struct Case {
        Vector3 euler;
        Vector3 world;
        bool right, up;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 5}, true, false, "looking along +Z, +X is to the right"},
        {{0, 0, 0}, {-1, 0, 5}, false, false, "-X to the left"},
        {{0, 0, 0}, {0, 1, 5}, false, true, "+Y is up"},
        {{0, 90, 0}, {5, 0, -1}, true, false, "looking along +X, -Z is to the right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Camera* cam = MakeCamera({{}, c.euler, false, ""});
        const Vector3 s = cam->WorldToScreenPoint(c.world);
        // The margin of one pixel keeps a point at the centre from counting as right or up through
        // rounding. So false means centre or the other side.
        EXPECT_EQ(s.x > 640.0f + 1.0f, c.right);
        EXPECT_EQ(s.y > 360.0f + 1.0f, c.up);
    }
}

TEST_F(CameraTest, PerspectiveShrinksWithDistanceOrthographicDoesNot) {
    Camera* persp = MakeCamera({{}, {}, false, ""});
    // Offsets from the centre, so they can be compared. With 60 degrees over 720 pixels, a point
    // one unit to the side is about 124.7 pixels off at distance 5 and 62.4 at distance 10.
    const float near = persp->WorldToScreenPoint({1, 0, 5}).x - 640.0f;
    const float far = persp->WorldToScreenPoint({1, 0, 10}).x - 640.0f;
    EXPECT_NEAR(far, near * 0.5f, 1e-2f);
    // A 60-degree vertical view: at distance 1, tan(30 deg) of height fills half the screen height.
    EXPECT_NEAR(persp->WorldToViewportPoint({0, std::tan(30.0f * Mathf::Deg2Rad), 1}).y, 1.0f, 1e-4f);

    Camera* ortho = MakeCamera({{}, {}, true, ""});
    ortho->orthographicSize = 2.0f;
    // Half the height is 2 units for 360 pixels, so one unit is 180 pixels and both points land at
    // x = 820.
    EXPECT_NEAR(ortho->WorldToScreenPoint({1, 0, 5}).x, ortho->WorldToScreenPoint({1, 0, 50}).x, 1e-3f);
    EXPECT_NEAR(ortho->WorldToViewportPoint({0, 2, 7}).y, 1.0f, 1e-5f) << "orthographicSize is half the height";
    // Taken at a corner of the screen, where a perspective ray would lean outwards.
    EXPECT_EQ(ortho->ScreenPointToRay({0, 0, 0}).direction, Vector3::forward) << "parallel rays";
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithThePointMathsAndMapsNearFarToGlDepth) {
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.why);
        Camera* cam = MakeCamera(pose);
        // Read from right to left: world to camera, then camera to clip space.
        const Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
        for (const Vector3 local : {Vector3(0.5f, -1, 4), Vector3(-2, 1, 30)}) {
            const Vector3 p = cam->transform()->TransformPoint(local);
            const Vector3 ndc = vp.MultiplyPoint(p);
            const Vector3 v = cam->WorldToViewportPoint(p);
            // Clip coordinates run from -1 to 1 and viewport ones from 0 to 1, so 0 becomes 0.5.
            EXPECT_NEAR((ndc.x + 1) * 0.5f, v.x, 1e-4f);
            EXPECT_NEAR((ndc.y + 1) * 0.5f, v.y, 1e-4f);
        }
        const Vector3 fwd = cam->transform()->forward(), eye = cam->transform()->position();
        // The near plane must land at depth -1 and the far plane at 1.
        EXPECT_NEAR(vp.MultiplyPoint(eye + fwd * cam->nearClipPlane).z, -1.0f, 1e-3f);
        EXPECT_NEAR(vp.MultiplyPoint(eye + fwd * cam->farClipPlane).z, 1.0f, 1e-3f);
        // Multiplied as a Vector4 so that w stays visible, before any division by it. The
        // orthographic pose is left out below, as w does not carry the depth there.
        const Vector4 clip = vp * Vector4(eye + fwd * 7.0f, 1.0f);
        if (!pose.orthographic) {
            EXPECT_NEAR(clip.w, 7.0f, 1e-3f) << "w is the depth in front of the camera";
        }
    }
}

TEST_F(CameraTest, PixelRectAndAspectComeFromTheTarget) {
    Camera* cam = MakeCamera({{}, {}, false, ""});
    EXPECT_NEAR(cam->aspect(), 1280.0f / 720.0f, 1e-5f);
    cam->targetTexture = std::make_shared<RenderTexture>(1024, 768, 16);
    EXPECT_EQ(cam->pixelWidth(), 1024);
    EXPECT_NEAR(cam->aspect(), 4.0f / 3.0f, 1e-5f);
    cam->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    // The rect holds fractions of the target: half of 1024 gives both the offset and the width of
    // 512, and the full height is 768.
    EXPECT_EQ(cam->pixelRect(), Rect(512, 0, 512, 768));
    // The offset 512 plus half the width, 256.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 3}).x, 768.0f, 1e-2f) << "centre of the right half";
    // A set aspect overrides the computed one until ResetAspect, which goes back to the pixel
    // rect.
    cam->SetAspect(2.0f);
    EXPECT_EQ(cam->aspect(), 2.0f);
    cam->ResetAspect();
    EXPECT_NEAR(cam->aspect(), 512.0f / 768.0f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstLiveTaggedCameraAndAllCamerasSortByDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created first and left without a tag, so Camera::main cannot pass by simply taking the
    // oldest camera.
    Camera* untagged = MakeCamera({{}, {}, false, ""});
    Camera* first = MakeCamera({{}, {}, false, ""});
    Camera* second = MakeCamera({{}, {}, false, ""});
    first->gameObject()->SetTag("MainCamera");
    second->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), second) << "re-enabled later, so now it comes after";

    // The camera called first keeps its default depth. The order expected below is from lowest to
    // highest and includes cameras without the tag.
    untagged->depth = 5;
    second->depth = -1;
    const std::vector<Camera*> all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], second);
    EXPECT_EQ(all[1], first);
    EXPECT_EQ(all[2], untagged);
}

namespace {
// Stands in for a real renderer and only records that it was called and with which camera.
struct CountingBackend : RenderBackend {
    int calls = 0;
    Camera* last = nullptr;
    void Render(Camera& c) override {
        ++calls;
        last = &c;
    }
};
}  // namespace

TEST_F(CameraTest, RenderClearsTheTargetHeadlessOrGoesThroughTheBackend) {
    Camera* cam = MakeCamera({{}, {}, false, ""});
    cam->targetTexture = std::make_shared<RenderTexture>(4, 2);
    cam->backgroundColor = Color(1, 0, 0, 1);
    cam->SetEnabled(false);  // renders on request all the same
    const uint64_t v = cam->targetTexture->version();
    cam->Render();
    // (3, 1) is the last pixel of a 4 by 2 target, so a clear that stopped early would show here.
    EXPECT_EQ(cam->targetTexture->colorBuffer().GetPixel32(3, 1), Color32(255, 0, 0, 255));
    // The version has to rise with each render that changes the texture, so that its users can
    // tell.
    EXPECT_GT(cam->targetTexture->version(), v);

    cam->clearFlags = CameraClearFlags::Depth;
    // A new colour, so the old red found below proves that a depth-only clear leaves the colour
    // alone.
    cam->backgroundColor = Color::blue;
    cam->Render();
    EXPECT_EQ(cam->targetTexture->colorBuffer().GetPixel32(0, 0), Color32(255, 0, 0, 255)) << "colour kept";

    CountingBackend backend;
    RenderBackend::SetCurrent(&backend);
    cam->Render();
    // The backend is a local of this test, so it has to be unset before it goes out of scope, or
    // later renders would reach a dead object.
    RenderBackend::SetCurrent(nullptr);
    EXPECT_EQ(backend.calls, 1);
    EXPECT_EQ(backend.last, cam);
}

TEST_F(CameraTest, HeadlessCaptureIsTheMainCamerasSkyAtTheAskedSize) {
    auto none = ScreenCapture::CaptureScreenshotAsTexture();
    EXPECT_EQ(none->width(), 1280);
    EXPECT_EQ(none->GetPixel32(5, 5), Color32(0, 0, 0, 255)) << "no camera: black";

    Camera* cam = MakeCamera({{}, {}, false, ""});
    cam->gameObject()->SetTag("MainCamera");
    // Alpha is 0 here, while the captured screen must still come out with alpha 255.
    cam->backgroundColor = Color(0, 1, 0, 0);
    Screen::SetSize(40, 30);
    // The factor scales both sides, so 40 by 30 becomes 80 by 60 and (79, 59) is the last pixel.
    auto shot = ScreenCapture::CaptureScreenshotAsTexture(2);
    EXPECT_EQ(shot->width(), 80);
    EXPECT_EQ(shot->height(), 60);
    EXPECT_EQ(shot->GetPixel32(79, 59), Color32(0, 255, 0, 255)) << "the screen is opaque";

    Camera* other = MakeCamera({{}, {}, false, ""});
    other->backgroundColor = Color::blue;
    // Uses the camera it is given and the size it is asked for: blue at 3 by 3, though the tagged
    // camera is green and the screen is 40 by 30.
    auto view = ScreenCapture::current().CaptureCamera(*other, 3, 3);
    EXPECT_EQ(view->GetPixel32(1, 1), Color32(0, 0, 255, 255));
}
