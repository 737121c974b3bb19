#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/BuildScene.h"
#include "app/services/AnalyticsService.h"
#include "app/menus/MainMenu.h"
#include "core/EventBus.h"
#include "core/Root.h"
#include "core/connections/Connection.h"
#include "core/components/DriverSeat.h"
#include "blocks/engines/GasEngine.h"
#include "core/tools/DragPlaceTool.h"
#include "core/events/StringEventArgs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchControls.h"
#include "engine/ui/UiEvents.h"
#include "player/character/FirstPersonController.h"
#include "saves/SaveManager.h"
#include "saves/worlds/WorldSceneLoader.h"
#include "tutorial/TutorialAimTriggers.h"
#include "tutorial/TutorialCompositeStep.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPreviewTriggers.h"
#include "tutorial/TutorialTapTriggers.h"
#include "tutorial/TutorialTimedTriggers.h"

namespace fs = std::filesystem;

namespace {

// The menu's tutorial on the studio with the real tools and physics, played by a scripted player that only
// does what a player does: drags the on-screen controls, turns its head and taps the tutorial's overlay.
class TutorialWalk : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        dir_ = fs::temp_directory_path() /
               ("brickmor-tutorial-walk-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        Application::SetPersistentDataPath(dir_.string());
        SaveManager::Instance().Localize = nullptr;
        SaveManager::Instance().LoadAfterScene = false;
        BuildScene::Register();
        BuildScene::RegisterWorlds();
        // The finish is an analytics event; the prompts are bus events.
        sink_ = AnalyticsService::SetSink([this](std::string_view name, const AnalyticsService::Params&) {
            if (name == "tutorial finish") heard_.emplace_back(name);
        });
        for (const char* name : {"ShowRatePopup", "ShowInterstitial"})
            subs_.push_back(EventBus::AddListener(name, [this, name](const EventArgs&) { heard_.push_back(name); }));
        subs_.push_back(EventBus::AddListener("NewErrorMessage", [this](const EventArgs& e) {
            if (const auto* s = e.As<StringEventArgs>()) errors_.push_back(s->Text);
        }));
        // The main menu's tutorial entry, as Play -> Tutorial calls it.
        GameObject::Create("Menu")->AddComponent<MainMenu>()->LoadTutorial();
        for (int i = 0; i < 5; ++i) Engine::Step(kDt);
        manager_ = TutorialManager::Instance();
        ASSERT_NE(manager_, nullptr);
        ASSERT_TRUE(manager_->IsTutorial);
    }
    void TearDown() override {
        subs_.clear();
        AnalyticsService::SetSink(std::move(sink_));
        TutorialManager::ActivateTutorial = false;
        DragPlaceTool::PlaceOne = false;
        SaveManager::Instance().WaitForWrites();
        Engine::Reset();
        Application::SetPersistentDataPath("");
        fs::remove_all(dir_);
        Debug::SetStderrEnabled(true);
    }

    // Turns the player's head so the view ray meets `point`.
    static void LookAt(const Vector3& point) {
        Transform* player = SaveManager::Instance().PlayerTransform.get();
        Camera* eye = Camera::main();
        if (!player || !eye) return;
        auto* look = player->GetComponent<FirstPersonController>();
        if (!look) return;
        const Vector3 d = point - eye->transform()->position();
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        look->lookRotation = {std::atan2(d.x, d.z) * 57.2957795f, std::atan2(d.y, flat) * 57.2957795f};
    }
    static Button* Overlay() {
        GameObject* go = GameObject::Find("TutorialTapButton");
        return go ? go->GetComponent<Button>() : nullptr;
    }
    static void Hold(const char* control, Vector2 axes) {
        if (TouchControl* c = TouchControls::Find(control)) c->SetAxes(axes);
    }

    // One frame of the player answering the running step.
    void Answer() {
        const TutorialCompositeStep* step = manager_->CurrentStep();
        if (!step) return;
        TutorialTrigger* t = step->Trigger.get();
        Hold("Move Joystick", {0, 0});
        Hold("Look Touchpad", {0, 0});
        if (dynamic_cast<TutorialMoveStep*>(t)) {
            Hold("Move Joystick", {0, 1});
        } else if (dynamic_cast<TutorialLookStep*>(t)) {
            Hold("Look Touchpad", {1, 0});
        } else if (auto* a = dynamic_cast<TutorialAimTrigger*>(t)) {
            // Looks at the item's block; a tap once the hint shows taps it.
            Root* root = manager_->RootAt(a->rootIndex());
            if (!root) return;
            LookAt(root->transform()->TransformPoint(Root::LocalPositionFromPoint(a->cell())));
            if (dynamic_cast<TutorialTapBlockTask*>(t) && held_ == kReaction) UiEvents::ClickNamed("TutorialTapButton");
        } else if (dynamic_cast<TutorialLiftHeightTask*>(t)) {
            // Holds the hint down: the held machine rises until it is high enough.
            if (held_ == kReaction) UiEvents::PointerDown(Overlay());
        } else if (dynamic_cast<TutorialPreviewPositionStep*>(t)) {
            if (held_ == kReaction) UiEvents::ClickNamed("TutorialTapButton");  // over the face just aimed at
        } else if (dynamic_cast<TutorialRotateStep*>(t)) {
            // Keeps the aim that brought the preview here and taps the rotate hint until it is turned right.
            if (held_ % kReaction == kReaction - 1) UiEvents::ClickNamed("TutorialTapButton");
        } else if (auto* p = dynamic_cast<TutorialPreviewTrigger*>(t)) {
            Root* root = manager_->RootAt(p->rootIndex());
            if (!root) return;
            // The side below the target, where a preview stands on; while stretching, the target itself on the
            // drag's plane; under a lifted body, the side above. A player tries one after the other.
            const float offsets[] = {-0.25f, 0.0f, 0.25f};
            LookAt(root->transform()->TransformPoint(p->TargetInRoot() + Vector3(0, offsets[(held_ / 30) % 3], 0)));
        } else if (auto* h = dynamic_cast<TutorialHoverConnectionStep*>(t)) {
            // Looks at the lit point; the look stays there while the player taps.
            if (Connection* c = manager_->ConnectionAt(h->index())) LookAt(c->transform()->position());
        } else if (auto* e = dynamic_cast<TutorialLookAtEngineStep*>(t)) {
            if (GameObject* engine = manager_->EngineAt(e->index())) LookAt(engine->transform()->position());
        } else if (auto* s = dynamic_cast<TutorialLookAtSeatTrigger*>(t)) {
            // At the seat's cushion, low in its cell; a player lowers the aim until the enter hint shows.
            if (DriverSeat* seat = manager_->SeatAt(s->index()))
                LookAt(seat->transform()->position() - Vector3(0, 0.1f * float((held_ / 30) % 4), 0));
        } else if (dynamic_cast<SliderChangeStep*>(t) && held_ == kReaction) {
            // Drags the tutorial's slider over the engine's up to 6.
            if (GameObject* go = GameObject::Find("TutorialSlider"))
                if (auto* slider = go->GetComponent<Slider>()) UiEvents::Slide(slider, kSlid);
        } else if ((dynamic_cast<TutorialTapButtonStep*>(t) || dynamic_cast<TutorialTouchButtonStep*>(t)) &&
                   held_ == kReaction) {
            UiEvents::ClickNamed("TutorialTapButton");
        }
    }
    // Plays until the script ends or a step holds the player for `patience` frames.
    void Play(int patience = 400) {
        int last = -1;
        held_ = 0;
        for (int frame = 0; frame < 20000 && !manager_->Finished() && held_ < patience; ++frame) {
            Answer();
            Engine::Step(kDt);
            const int now = manager_->CurrentStepIndex();
            // The engine's power as the slider step left it, looked at as the next step begins.
            if (now != last && sliding_) enginePower_ = EnginePower();
            sliding_ = manager_->CurrentStep() && dynamic_cast<SliderChangeStep*>(manager_->CurrentStep()->Trigger.get());
            held_ = now == last ? held_ + 1 : 0;
            last = now;
        }
    }

    GasEngine* Engine() const {
        GameObject* go = manager_->EngineAt(0);
        return go ? go->GetComponent<GasEngine>() : nullptr;
    }
    float EnginePower() const {
        const GasEngine* engine = Engine();
        return engine ? engine->MaxSpeed() : -1.0f;
    }

    static constexpr float kDt = 0.02f;
    static constexpr float kSlid = 6;  // where the player drags the tutorial's slider
    bool sliding_ = false;
    float enginePower_ = -1;
    static constexpr int kReaction = 8;  // frames a player takes to see a hint and tap
    int held_ = 0;  // frames the running step has held the player
    fs::path dir_;
    TutorialManager* manager_ = nullptr;
    std::vector<Subscription> subs_;
    AnalyticsService::Sink sink_;
    std::vector<std::string> heard_;
    std::vector<std::string> errors_;
};

TEST_F(TutorialWalk, APlayerBuildsTheCarAndTakesTheDriverSeat) {
    Play();
    // Walking, looking, one block and a stretched row, the seat turned to (0, 90, 0) and the engine to (0, 0, 90)
    // with the rotate button, a deletion, the lift, the bearings, axles (the second bearing aimed at through its
    // connection marker), struts, wheel mounts and wheels under the lifted body, the wiring, the engine's slider,
    // the drop and the driver seat: all through the real tools, to the end of the script.
    EXPECT_TRUE(manager_->Finished()) << "held at step " << manager_->CurrentStepIndex();
    EXPECT_FALSE(manager_->IsTutorial);
    EXPECT_NE(std::find(heard_.begin(), heard_.end(), "tutorial finish"), heard_.end());
    const std::vector<DriverSeat*> seats = GameObject::FindObjectsOfType<DriverSeat>();
    ASSERT_EQ(seats.size(), 1u);
    EXPECT_TRUE(seats[0]->IsBusy) << "the player sits in the car just built";
    // The tutorial's slider lies over the engine popup's: what the player slid is the engine's power.
    EXPECT_EQ(enginePower_, kSlid) << "the slider step left the engine's power at " << enginePower_;
    EXPECT_EQ(EnginePower(), kSlid);
    for (const std::string& name : heard_) EXPECT_EQ(name, "tutorial finish") << "no prompt on the way";
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
