#include "desktop/TouchControlsFrontEnd.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchControls.h"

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

}  // namespace
