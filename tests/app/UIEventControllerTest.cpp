// The map's touch controller played through the UI's own pointer routing: fingers injected frame by
// frame, the drag panel's listener fed by the event system, the map camera read after each frame.
#include <gtest/gtest.h>

#include "app/ProjManager.h"
#include "app/SeaMapScene.h"
#include "app/UIEventController.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSettings.h"
#include "engine/input/Screen.h"
#include "engine/platform/CallbackToken.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "player/PlayerLayers.h"
#include "player/cameras/CameraController.h"
#include "player/touch/EventListener.h"

namespace {

// A 1280 x 720 map looked at straight down from 30 above a drag plane `planeSide` wide. The drag
// panel fills the screen; over it lie a label (a picture inside the panel, at the top-left corner),
// a button inside the panel beside it, and a button outside the panel at the top-right corner.
class MapTouch : public ::testing::Test {
protected:
    static constexpr Vector2 kOnLabel{100, 620};
    static constexpr Vector2 kOnPanelButton{300, 620};
    static constexpr Vector2 kOnOtherButton{1180, 620};

    void SetUp() override {
        Engine::Reset();
        InputSettings::Clear();
        Screen::SetSize(1280, 720);
        ui_ = UiEvents::Install();
    }
    void TearDown() override {
        InputInjector::ReleaseAll();
        ui_.Reset();
        Engine::Reset();
        InputSettings::Clear();
    }
    void Build(float planeSide = 1000) {
        GameObject* canvas = GameObject::Create("SeaUICanvas");  // before the setup wakes
        GameObject* sea = GameObject::Create("SeaManager");
        auto* setup = sea->AddComponent<ProjManager>();
        GameObject* plane = GameObject::Create("DragPlane");
        plane->SetLayer(PlayerLayers::Of(PlayerLayers::CameraDragLayer));
        plane->AddComponent<BoxCollider>()->SetSize({planeSide, 0.01f, planeSide});
        setup->dragPlane = plane->transform();
        setup->cameraRotation = {90, 0, 0};
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* holder = GameObject::Create("UIEventController", canvas->transform());
        holder->AddComponent<RectTransform>()->Stretch();
        GameObject* panel = GameObject::Create("dragPanel", holder->transform());
        panel->AddComponent<RectTransform>()->Stretch();
        panel->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0));
        touch = holder->AddComponent<UIEventController>();
        UiLayout::Box(panel->transform(), "MapLabel", {0, 1}, {50, -50}, {100, 100}, Color::white);
        UiLayout::Box(panel->transform(), "MapPanelButton", {0, 1}, {250, -50}, {100, 100}, Color::white)
            ->AddComponent<Button>();
        UiLayout::Box(canvas->transform(), "MapButton", {1, 1}, {-50, -50}, {100, 100}, Color::white)
            ->AddComponent<Button>();
        Engine::Step(0.02f);
        map = CameraController::inst.get();
        ASSERT_NE(map, nullptr);
    }

    void Down(int id, Vector2 at) {
        InputInjector::TouchBegin(id, at);
        Engine::Step(0.02f);
        last_[id] = at;
    }
    // True when this frame's move of the finger dragged the map camera.
    bool DragMoved(int id, Vector2 to) {
        const float sideways = map->sidewaysDrag(), forward = map->forwardDrag();
        InputInjector::TouchMove(id, to);
        Engine::Step(0.02f);
        last_[id] = to;
        return map->sidewaysDrag() != sideways || map->forwardDrag() != forward;
    }
    void Up(int id) {
        InputInjector::TouchEnd(id, last_[id]);
        Engine::Step(0.02f);
    }

    UIEventController* touch = nullptr;
    CameraController* map = nullptr;
    std::map<int, Vector2> last_;
    CallbackToken ui_;
};

TEST_F(MapTouch, AFingerThatLandsOnAnotherControlNeverDragsButAPanelFingerBesideItDoes) {
    Build();
    Down(0, kOnLabel);
    ASSERT_EQ(touch->Records().size(), 1u) << "the panel saw it go down and keeps a record";
    EXPECT_FALSE(touch->Records().at(0).Pressed);
    EXPECT_EQ(touch->checkFingerDown(), 0);
    EXPECT_FALSE(touch->TapCandidate());
    EXPECT_FALSE(DragMoved(0, {300, 400}));
    EXPECT_EQ(touch->Records().at(0).Position, Vector3(300, 400, 0)) << "its position is still followed";
    Up(0);

    Down(1, kOnPanelButton);
    EXPECT_TRUE(touch->Records().empty()) << "the button took the press";
    EXPECT_FALSE(DragMoved(1, {500, 400}));
    Up(1);

    Down(2, kOnOtherButton);
    Down(3, {640, 360});
    EXPECT_EQ(touch->checkFingerDown(), 1);
    EXPECT_TRUE(DragMoved(3, {740, 360})) << "one counting finger among two touches drags";
    EXPECT_GT(map->sidewaysDrag(), 1.0f) << "measured on the ground, along the finger";
}

TEST_F(MapTouch, TwoCountingFingersPinchInsteadOfDragging) {
    Build();
    Down(0, {600, 360});
    EXPECT_TRUE(touch->TapCandidate()) << "a single finger could be a tap";
    Down(1, {700, 360});
    EXPECT_EQ(touch->checkFingerDown(), 2);
    const float zoom = map->zoomSum();
    EXPECT_FALSE(DragMoved(1, {760, 360}));
    EXPECT_FLOAT_EQ(map->zoomSum(), zoom - 0.012f * 60) << "spreading the fingers zooms in";
    EXPECT_FALSE(touch->TapCandidate());
    EXPECT_EQ(touch->Records().at(1).Position, Vector3(760, 360, 0)) << "the pinch stores where the finger is";
}

TEST_F(MapTouch, ThreeFingersOnTheScreenNeverDrag) {
    Build();
    Down(0, {640, 360});
    Down(1, kOnOtherButton);
    Down(2, kOnOtherButton + Vector2(20, 0));
    ASSERT_EQ(touch->checkFingerDown(), 1);
    EXPECT_FALSE(DragMoved(0, {740, 360}));
    Up(2);
    EXPECT_TRUE(DragMoved(0, {840, 360})) << "back to two touches, the counting finger drags again";
}

TEST_F(MapTouch, ADragWhoseRaysMissTheDragPlaneDoesNotMove) {
    Build(10);  // the plane covers only the middle of the view
    struct Case {
        Vector2 from, to;
        bool moves;
    };
    const Case cases[] = {
        {{640, 360}, {660, 360}, true},   // both on the plane
        {{640, 700}, {700, 700}, false},  // both over the sky
        {{640, 360}, {640, 700}, false},  // ends over the sky
        {{640, 700}, {640, 360}, false},  // starts over the sky
    };
    for (const Case& c : cases) {
        Down(0, c.from);
        EXPECT_EQ(DragMoved(0, c.to), c.moves) << c.from.y << " -> " << c.to.y;
        Up(0);
    }
}

TEST_F(MapTouch, LiftingEveryFingerLeavesNoRecords) {
    Build();
    Down(0, {640, 360});
    Down(1, kOnLabel);
    Down(2, {900, 300});
    ASSERT_EQ(touch->Records().size(), 3u);
    Up(1);
    InputInjector::TouchCancel(2);  // a cancelled touch goes as well
    Engine::Step(0.02f);
    Up(0);
    EXPECT_TRUE(touch->Records().empty());
    EXPECT_EQ(touch->checkFingerDown(), 0);
    EXPECT_FALSE(touch->TapCandidate());
}

// The mouse is one finger: a held button drags, the wheel zooms.
TEST_F(MapTouch, TheMouseDragsAndItsWheelZooms) {
    Build();
    InputInjector::MoveMouse({640, 360});
    InputInjector::MouseButtonDown(0);
    Engine::Step(0.02f);
    EXPECT_EQ(touch->checkFingerDown(), 1);
    InputInjector::MoveMouse({600, 360});
    Engine::Step(0.02f);
    EXPECT_LT(map->sidewaysDrag(), -1.0f);
    InputInjector::MouseButtonUp(0);
    Engine::Step(0.02f);
    EXPECT_EQ(touch->checkFingerDown(), 0);
    const float zoom = map->zoomSum();
    InputInjector::Scroll({0, 1});
    Engine::Step(0.02f);
    EXPECT_FLOAT_EQ(map->zoomSum(), zoom - 0.2f);
}

// The program's own sea map: the held mouse drags its camera, and Back is its only other control.
TEST_F(MapTouch, TheSeaMapIsDraggedByTheMouse) {
    ASSERT_TRUE(SeaMapScene::Open());
    Engine::Step(0.02f);
    map = CameraController::inst.get();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(UIEventController::inst.get(), nullptr);
    InputInjector::MoveMouse({640, 360});
    InputInjector::MouseButtonDown(0);
    Engine::Step(0.02f);
    InputInjector::MoveMouse({700, 300});
    Engine::Step(0.02f);
    InputInjector::MouseButtonUp(0);
    Engine::Step(0.02f);
    EXPECT_GT(map->sidewaysDrag(), 1.0f);
    EXPECT_NE(map->forwardDrag(), 0.0f);
    const float zoom = map->zoomSum();
    InputInjector::MoveMouse({900, 200});
    InputInjector::Scroll({0, -1});
    Engine::Step(0.02f);
    EXPECT_FLOAT_EQ(map->zoomSum(), zoom + 0.2f);
    EXPECT_NE(GameObject::Find("SeaMapBackButton"), nullptr);
}

}  // namespace
