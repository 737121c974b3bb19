#include "desktop/TouchControlsFrontEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/BuildScene.h"
#include "app/services/Localization.h"
#include "engine/input/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchControls.h"
#include "engine/scene/SceneManager.h"
#include "player/RotateButtons.h"

namespace {

constexpr int kW = 1280, kH = 720;

class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        for (const auto& [name, kind] : {std::pair{"Move Joystick", TouchControl::Kind::Joystick},
                                         std::pair{"Look Touchpad", TouchControl::Kind::Touchpad},
                                         std::pair{"Jump", TouchControl::Kind::Button}})
            GameObject::Create(name)->AddComponent<TouchControl>()->kind = kind;
        for (const auto& p : TouchControlsFrontEnd::Layout(kW, kH)) places[p.name] = p.area;
    }
    void TearDown() override { Engine::Reset(); }
    Vector2 Centre(const char* name) const {
        const Rect& r = places.at(name);
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    void Frame(const std::vector<TouchControlsFrontEnd::Pointer>& held) {
        ui.Feed(held, kW, kH);
        Engine::Step(0.02f);
    }
    std::map<std::string, Rect> places;
    TouchControlsFrontEnd ui;
};

TEST_F(FrontEnd, APointerWorksTheControlItWentDownOn) {
    const Vector2 stick = Centre("Move Joystick");
    Frame({{0, stick + Vector2(45, -27)}});  // right and up (window y grows downwards)
    EXPECT_NEAR(TouchControls::GetAxes("Move Joystick").x, 0.5f, 1e-4f);
    EXPECT_NEAR(TouchControls::GetAxes("Move Joystick").y, 0.3f, 1e-4f);
    // Dragged over the jump button it still steers: no jump.
    Frame({{0, Centre("Jump")}});
    EXPECT_FALSE(TouchControls::GetButton("Jump", ActionEvent::Press));
    EXPECT_NEAR(TouchControls::GetAxes("Move Joystick").magnitude(), 1.0f, 1e-4f) << "held to the rim";

    // A second finger on the button jumps; the touchpad reads a third finger's moves.
    const Vector2 pad = Centre("Look Touchpad");
    Frame({{0, stick}, {1, Centre("Jump")}, {2, pad}});
    EXPECT_TRUE(TouchControls::GetButton("Jump", ActionEvent::Down));
    Frame({{0, stick}, {1, Centre("Jump")}, {2, pad + Vector2(30, 10)}});
    EXPECT_NEAR(TouchControls::GetAxes("Look Touchpad").x, 3.0f, 1e-4f);
    EXPECT_NEAR(TouchControls::GetAxes("Look Touchpad").y, -1.0f, 1e-4f);
    Frame({});
    EXPECT_TRUE(TouchControls::GetButton("Jump", ActionEvent::Up));
    EXPECT_EQ(TouchControls::GetAxes("Move Joystick"), Vector2());
}

TEST_F(FrontEnd, ATapMadeByTheGameStandsAndEachControlShowsWhereItIsDrawn) {
    TouchControl* jump = TouchControls::Find("Jump");
    jump->SetHeld(true);  // as the tutorial's one-frame tap does
    Frame({});
    EXPECT_TRUE(TouchControls::GetButton("Jump", ActionEvent::Down)) << "no pointer does not undo it";
    jump->SetHeld(false);
    Frame({});
    EXPECT_TRUE(TouchControls::GetButton("Jump", ActionEvent::Up));
    // A pointer still presses and lets go.
    Frame({{0, Centre("Jump")}});
    EXPECT_TRUE(TouchControls::GetButton("Jump", ActionEvent::Down));
    Frame({});
    EXPECT_TRUE(TouchControls::GetButton("Jump", ActionEvent::Up));

    const RectTransform* rect = jump->GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    const Rect drawn = places.at("Jump");
    const Rect screen = rect->screenRect();  // y up
    EXPECT_NEAR(screen.x, drawn.x, 0.01f);
    EXPECT_NEAR(screen.y, float(kH) - drawn.y - drawn.height, 0.01f);
    EXPECT_NEAR(screen.width, drawn.width, 0.01f);
}

// At each usual screen size the kit and the build screen's own controls share no pixel, and all of
// them lie on the screen: no control hides or steals another's touches.
TEST(TouchLayout, NoControlOverlapsAnotherOrLeavesTheScreen) {
    Engine::Reset();
    BuildScene::Register();
    ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
    const RotateButtons* rotate = GameObject::FindObjectOfType<RotateButtons>(true);
    ASSERT_TRUE(rotate && rotate->Angle.get());
    // The build screen's controls that stay on screen while the player walks (one look-at button
    // stands for all: they share their place; so does the gun's mode button for the drag tool's, as the
    // two tools are never held together).
    std::vector<std::pair<std::string, RectTransform*>> canvas;
    const std::vector<RectTransform*> widgets = GameObject::FindObjectsOfType<RectTransform>(true);
    for (const char* name : {"RotateCW", "RotateCCW", "PotatoGunModeButton", "QuickAccessBar", "InventoryButton",
                             "EnterVehicleButton", "LeaveTutorialButton", "BlueprintsButton"}) {
        const auto it = std::find_if(widgets.begin(), widgets.end(),
                                     [&](RectTransform* r) { return r->gameObject()->name() == name; });
        ASSERT_NE(it, widgets.end()) << name;
        canvas.emplace_back(name, *it);
    }
    canvas.emplace_back("rotation angle", rotate->Angle.get()->GetComponent<RectTransform>());
    const auto named = [&](const char* name) {
        const auto it = std::find_if(widgets.begin(), widgets.end(),
                                     [&](RectTransform* r) { return r->gameObject()->name() == name; });
        return it == widgets.end() ? nullptr : *it;
    };
    ASSERT_TRUE(named("StretchButton") && named("PotatoGunModeButton"));
    EXPECT_EQ(named("StretchButton")->anchoredPosition, named("PotatoGunModeButton")->anchoredPosition);

    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{800, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetSize(w, h);
        std::vector<TouchControlsFrontEnd::Place> all = TouchControlsFrontEnd::Layout(w, h);
        ASSERT_EQ(all.size(), 10u) << "joystick, touchpad and eight buttons";
        for (const auto& [name, rect] : canvas) {
            ASSERT_TRUE(rect) << name;
            const Rect r = rect->screenRect();  // y up: turned to the window's y down
            all.push_back({name, {r.x, float(h) - r.y - r.height, r.width, r.height}, false});
        }
        for (size_t i = 0; i < all.size(); ++i) {
            const Rect& a = all[i].area;
            EXPECT_TRUE(a.width > 0 && a.height > 0) << all[i].name;
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= float(w) && a.y + a.height <= float(h))
                << all[i].name << " leaves the screen: " << a.x << ", " << a.y << ", " << a.width << " x " << a.height;
            for (size_t j = i + 1; j < all.size(); ++j) {
                const Rect& b = all[j].area;
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                                   b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << all[i].name << " overlaps " << all[j].name;
            }
        }
    }
    Engine::Reset();
}

}  // namespace

namespace {

// The two-line captions come through the shipped table whole: its line-break token stays inside the
// cell, and no stray row is made of the second line.
TEST(TouchCaptions, TheShippedTableGivesTwoLineCaptions) {
    Localization::Clear();
    Localization::LoadCsv("MyLocalization");
    EXPECT_EQ(TouchControlsFrontEnd::Caption("Change"), "Next\nitem");
    EXPECT_EQ(TouchControlsFrontEnd::Caption("ChangeReverse"), "Prev.\nitem");
    EXPECT_EQ(TouchControlsFrontEnd::Caption("Jump"), "Jump");
    EXPECT_FALSE(Localization::Translate("item").has_value()) << "no row of the second line alone";
    Localization::Clear();
}

}  // namespace
