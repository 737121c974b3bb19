/*
 * Drives touch gestures and four kinds of camera in a headless scene and compares the results with
 * worked-out numbers. The gesture tests feed two sources in step: injected touches, taken in by
 * running a frame, and pointer events handed straight to the listener. The map camera tests share
 * a fixture that puts the sea-view settings and a fake drag panel into the scene before the
 * controller, then call the controller's move and pinch methods and step frames to see what
 * reaches the camera. The remaining tests build their own camera, and run long enough for a delay,
 * an easing or a whole sequence to show.
 */
#include "PlayerScene.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "player/cameras/CameraController.h"
#include "player/cameras/CameraControls.h"
#include "player/cameras/CameraFly.h"
#include "player/cameras/CameraFollower.h"
#include "player/cameras/SeaViewSettings.h"
#include "player/cameras/SmoothFollow.h"
#include "player/touch/EventListener.h"

namespace {

using Gestures = PlayerScene;

PointerEventData Pointer(int id, Vector2 pos) {
    PointerEventData e;
    e.pointerId = id;
    e.position = pos;
    return e;
}

// A pinch is worked out from the distance between two fingers that both went down on this object,
// so both need an OnPointerDown here as well as an injected touch. The handlers capture locals by
// reference, which means events may be sent only while this test body runs.
TEST_F(Gestures, TwoFingersPinchAndAScrollZooms) {
    GameObject* panel = GameObject::Create("dragPanel");
    std::vector<float> pinches;
    int drags = 0;
    EventListener::AddPinch(panel, [&](const PointerEventData&, float p) { pinches.push_back(p); });
    EventListener::AddDrag(panel, [&](const PointerEventData&) { ++drags; });
    EventListener* l = EventListener::Get(panel);
    EXPECT_EQ(EventListener::Get(panel), l);  // one listener per object

    InputInjector::TouchBegin(0, {100, 300});
    InputInjector::TouchBegin(1, {200, 300});
    Steps(1);
    l->OnPointerDown(Pointer(0, {100, 300}));
    l->OnPointerDown(Pointer(1, {200, 300}));
    InputInjector::TouchMove(1, {250, 300});
    Steps(1);
    l->OnDrag(Pointer(1, {250, 300}));  // 100 px apart, now 150
    l->OnDrag(Pointer(1, {250, 300}));  // the same distance again
    ASSERT_EQ(pinches.size(), 2u);
    // The fingers spread by 50 px and the result is -0.6, so moving them apart is negative.
    // Scrolling up by 1 further down has the same sign, with -0.2.
    EXPECT_FLOAT_EQ(pinches[0], -0.6f);
    // The change is measured from the previous drag and not from where the pinch began: 150
    // against 150 gives 0, and the handler is still called.
    EXPECT_FLOAT_EQ(pinches[1], 0.0f);
    EXPECT_EQ(drags, 0);

    PointerEventData wheel;
    wheel.scrollDelta = {0, 1};
    l->OnScroll(wheel);
    EXPECT_FLOAT_EQ(pinches.back(), -0.2f);

    // Without a pinch handler both fingers drag.
    EventListener::RemovePinch(panel);
    // Both fingers are still down. With the pinch handler gone, the two events go to the drag
    // handler, one call for each finger.
    l->OnDrag(Pointer(0, {100, 300}));
    l->OnDrag(Pointer(1, {250, 300}));
    EXPECT_EQ(drags, 2);
}

// Finger 0 moves from x 100 to x 50, which would widen the gap from 100 to 150 px and count as a
// pinch if finger 1 belonged to this panel. It sent no pointer-down here, so finger 0 is alone and
// its movement is a drag.
TEST_F(Gestures, AFingerThatWentDownElsewhereTakesNoPartAndHandlersReplace) {
    GameObject* panel = GameObject::Create("dragPanel");
    std::vector<float> pinches;
    int first = 0, second = 0;
    EventListener::AddPinch(panel, [&](const PointerEventData&, float p) { pinches.push_back(p); });
    EventListener::AddDrag(panel, [&](const PointerEventData&) { ++first; });
    // Added through the transform this time, yet it reaches the same listener. The second drag
    // handler takes the place of the first, so a single drag leaves first at 0 and second at 1.
    EventListener::AddDrag(panel->transform(), [&](const PointerEventData&) { ++second; });
    EventListener* l = EventListener::Get(panel);
    InputInjector::TouchBegin(0, {100, 300});
    InputInjector::TouchBegin(1, {200, 300});
    Steps(1);
    l->OnPointerDown(Pointer(0, {100, 300}));  // finger 1 went down on another object
    InputInjector::TouchMove(0, {50, 300});
    Steps(1);
    l->OnDrag(Pointer(0, {50, 300}));
    EXPECT_TRUE(pinches.empty());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    l->OnPointerUp(Pointer(0, {50, 300}));
}

// The sea-view setup as the app layer provides it.
class FakeSeaView final : public Behaviour, public ISeaViewSetup {
public:
    SeaViewSettings settings;
    const SeaViewSettings& seaView() const override { return settings; }
};

// Stands in for the touch panel and reports whatever finger count the test writes into it. It
// installs itself in Awake, so it has to be in the scene before the camera asks whether fingers
// are resting.
class FakePanel final : public Behaviour, public ITouchDragPanel {
public:
    int fingers = 0;
    int checkFingerDown() const override { return fingers; }
    void Awake() override { ITouchDragPanel::Install(this, this); }
};

// Builds the map camera together with what it works with. The base SetUp has to come first because
// it resets the engine, and the controller is added last, when the settings, the panel and the
// tagged camera are already in place.
class MapCamera : public PlayerScene {
protected:
    void SetUp() override {
        PlayerScene::SetUp();
        GameObject* setup = GameObject::Create("SeaManager");
        auto* view = setup->AddComponent<FakeSeaView>();
        view->settings.cameraRotation = {60, 0, 0};
        view->settings.dragPlane = GameObject::Create("DragPlane")->transform();
        panel = GameObject::Create("UIEventController")->AddComponent<FakePanel>();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        // The zoom tests read orthographicSize, which has a meaning only for an orthographic
        // camera.
        camera->orthographic = true;
        map = cam->AddComponent<CameraController>();
    }
    FakePanel* panel = nullptr;
    Camera* camera = nullptr;
    CameraController* map = nullptr;
};

// The cases build on one another and must stay in this order, with no frame run between them, so
// nothing pending is used up. The pending move is the negated sum of the drags. For x the sum goes
// 30.4, then 30.6 (dropped, stays 30.4), then -29.6, then -30.4; for z it goes 5, 10, -5, then -31
// (dropped, stays -5).
TEST_F(MapCamera, DragsStopAtTheLimitsPerAxis) {
    struct Case {
        float dx, dz;
        Vector3 wantPending;
        const char* why;
    };
    // Limits are 30 each way; the tolerance lets a sum reach 30.5.
    const Case cases[] = {
        {30.4f, 5, {-30.4f, 0, -5}, "within the tolerance"},
        {0.2f, 5, {-30.4f, 0, -10}, "sideways past 30.5: dropped, forward still moves"},
        {-60.0f, -15, {29.6f, 0, 5}, "back across to -29.6 and forward to -5"},
        {-0.8f, -26.0f, {30.4f, 0, 5}, "forward past -30.5: dropped, sideways still moves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        map->dragMove(c.dx, c.dz, 0.1f);
        EXPECT_EQ(map->pendingMove(), c.wantPending);
    }
}

TEST_F(MapCamera, PendingMovesEaseInAndTinyOnesWait) {
    const Vector3 start = camera->transform()->position();
    map->dragMove(0.05f, 0.05f, 0.5f);  // squared length 0.005: never applied
    Steps(3);
    EXPECT_EQ(camera->transform()->position(), start);
    // The waiting 0.05 was kept, so the pending x is now -(0.05 + 1.95) = -2. The weight of 0.5
    // moves the camera by half of that in one frame, which is the -1 expected below.
    map->dragMove(1.95f, 0, 0.5f);
    Steps(1);
    EXPECT_NEAR(camera->transform()->position().x, start.x - 1.0f, 1e-4f);
    // The look point shifts by the same amount as the camera, so the two stay in step.
    EXPECT_NEAR(map->originLookPos.x, -1.0f, 1e-4f);
}

// A pinch that would pass the tolerance is dropped whole instead of being cut to the limit, so the
// sum stays at 5.3 and does not become 5.5. The part beyond the limit is given back once the panel
// reports no fingers.
TEST_F(MapCamera, PinchesStopAtTheLimitsAndSpringBackWhenTheFingersLift) {
    panel->fingers = 2;
    map->pinchMove(5.3f);  // far limit 5, within the tolerance
    map->pinchMove(0.3f);  // 5.6: ignored
    EXPECT_FLOAT_EQ(map->zoomSum(), 5.3f);
    const float size = camera->orthographicSize;
    Steps(1);
    EXPECT_EQ(camera->orthographicSize, size);  // nothing while a finger rests
    panel->fingers = 0;
    Steps(1);
    // The sum is pulled back from 5.3 to 5 before the size changes in this same frame, which is
    // why the step below is 0.5 and not 0.53.
    EXPECT_FLOAT_EQ(map->zoomSum(), 5.0f);
    EXPECT_NEAR(camera->orthographicSize, size + 0.5f, 1e-4f);  // 5 x weight 0.1
    Seconds(3.0f);
    // Another 150 frames bring in the rest of the 5 units.
    EXPECT_NEAR(camera->orthographicSize, size + 5.0f, 0.01f);
}

using Cameras = PlayerScene;

// The car turns a quarter at once, but the touch time set just before holds the camera at 0
// degrees. At 5.9 s the wait is still on; 3 s later it has been over for about 2.9 s, enough to
// come within a degree of 90.
TEST_F(Cameras, TheFollowCameraWaitsSixSecondsAfterManualInput) {
    GameObject* car = GameObject::Create("Car");
    GameObject* cam = GameObject::Create("CarCamera");
    auto* follow = cam->AddComponent<SmoothFollow>();
    follow->target = car->transform();
    Seconds(1.0f);
    follow->LastTouchTime = Time::time();
    car->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Seconds(5.9f);
    EXPECT_NEAR(cam->transform()->eulerAngles().y, 0.0f, 0.01f);
    Seconds(3.0f);
    EXPECT_NEAR(cam->transform()->eulerAngles().y, 90.0f, 1.0f);
}

TEST_F(Cameras, TheOrbitCameraComesCloserBehindAWallAndEasesBack) {
    GameObject* walker = GameObject::Create("Walker");
    GameObject* cam = GameObject::Create("Orbit");
    cam->transform()->SetPosition({0, 0, -3.5f});
    auto* orbit = cam->AddComponent<CameraControls>();
    orbit->SetTarget(walker->transform());
    Steps(2);
    EXPECT_NEAR(orbit->currentDistance(), 3.5f, 1e-4f);
    GameObject* wall = StaticBox("Wall", {0, 0, -2.0f}, {4, 4, 0.2f});
    Steps(1);
    // The wall's near face is at 2.0 - 0.1 = 1.9 from the walker, and the camera keeps 0.25 clear
    // of it, giving 1.65. It gets there in a single frame, unlike the way back.
    EXPECT_NEAR(orbit->currentDistance(), 2.0f - 0.1f - 0.25f, 0.02f);
    DestroyImmediate(wall);
    Steps(1);
    // Taken one frame after the wall is gone, so two easing frames are compared. From 1.65 the
    // first would give 1.65 + 1.85 x 0.2 = 2.02 and the next 2.02 + 1.48 x 0.2 = 2.316.
    const float before = orbit->currentDistance();
    Steps(1);
    // Eases out at rate 10 per second: 0.2 of the gap each 0.02 s frame.
    EXPECT_NEAR(orbit->currentDistance(), before + (3.5f - before) * 0.2f, 1e-3f);
}

TEST_F(Cameras, TheShowcaseSequenceEndsAtPhaseSixteen) {
    GameObject* centre = GameObject::Create("Centre");
    GameObject* waterObj = GameObject::Create("Water");
    waterObj->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Water"));
    GameObject* cam = GameObject::Create("Showcase");
    auto* show = cam->AddComponent<CameraFollower>();
    show->lookPos = centre->transform();
    show->water = waterObj->transform();
    show->light = GameObject::Create("Sun")->AddComponent<Light>();
    // The phase falls back to -1 when the sequence ends, so the highest value has to be collected
    // on the way. The loop covers 4000 x 0.02 = 80 s.
    int highest = 0;
    for (int i = 0; i < 4000; ++i) {
        Steps(1);
        highest = std::max(highest, show->phase());
    }
    EXPECT_EQ(highest, 16);
    EXPECT_EQ(show->phase(), -1);
    // The centre is at the origin, so the camera ends 50 units from a point 30 above it.
    EXPECT_NEAR(Vector3::Distance(cam->transform()->position(), Vector3(0, 30, 0)), 50.0f, 1e-2f);
}

// With the view tilted 30 degrees down, flying forward would lose height. Space has to keep y
// fixed while z still grows. W stays down for the second half, where Shift takes Space's place and
// the camera covers over 100 units in one second, more than ten times mainSpeed.
TEST_F(Cameras, TheFlyCameraMovesBoostsAndHoldsItsHeight) {
    GameObject* cam = GameObject::Create("Fly");
    auto* fly = cam->AddComponent<CameraFly>();
    fly->mainSpeed = 10;
    cam->transform()->SetRotation(Quaternion::Euler(30, 0, 0));  // looking down
    Steps(1);
    const Vector3 start = cam->transform()->position();
    InputInjector::KeyDown(KeyCode::W);
    InputInjector::KeyDown(KeyCode::Space);
    Seconds(1.0f);
    EXPECT_NEAR(cam->transform()->position().y, start.y, 1e-4f);
    EXPECT_GT(cam->transform()->position().z - start.z, 5.0f);
    InputInjector::KeyUp(KeyCode::Space);
    InputInjector::KeyDown(KeyCode::LeftShift);
    const Vector3 mid = cam->transform()->position();
    Seconds(1.0f);
    EXPECT_GT(Vector3::Distance(cam->transform()->position(), mid), 100.0f);  // boosted, not frozen
    // W and LeftShift are still held here, so they are lifted before the test ends.
    InputInjector::ReleaseAll();
}

}  // namespace
