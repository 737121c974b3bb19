/*
 * Checks the controller's angle arithmetic against a step-by-step sum, then drives the setup popup
 * that edits the controller. The fixture builds by hand an item with a controller and two
 * bearings, and a popup with its slider, toggle, editor and row template. Showing the popup copies
 * speed and angles into the widgets; edits stay in the rows until Close writes them back and
 * announces the result on the bus, where the fixture's listener collects it for the tests.
 */
#include "../SignalScene.h"

#include "blocks/controller/Controller.h"
#include "blocks/controller/ControllerEditButtons.h"
#include "blocks/controller/ControllerRow.h"
#include "blocks/controller/ControllerSetupPopup.h"
#include "core/MultiBlock.h"
#include "core/events/ControllerSetupArgs.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvents.h"

namespace {

// The plain definition: the start angle plus one step angle per step, looping over StepCount.
int64_t PlainSum(const Controller& c, size_t i, int64_t n) {
    // Entry 0 is the start angle and the steps begin at entry 1, hence the + 1 after the modulo.
    // With {0, 90, 0, 45} and a StepCount of 4, n = 5 adds 90, 0, 45, 0 and 90 again: 225 looped,
    // 135 when limited to 4. A zero or negative n adds nothing.
    const auto& t = c.BearingInfos[i].Tasks;
    if (!c.IsLooped()) n = std::min<int64_t>(n, c.StepCount());
    int64_t angle = t[0];
    // Leaves before the loop, where a modulo by zero would be undefined.
    if (c.StepCount() <= 0) return angle;
    for (int64_t k = 0; k < n; ++k) angle += t[static_cast<size_t>(k % c.StepCount() + 1)];
    return angle;
}

class ControllerSetup : public SignalScene {
protected:
    void SetUp() override {
        SignalScene::SetUp();
        GameObject* item = GameObject::Create("ControllerItem");
        mb = item->AddComponent<MultiBlock>();
        controller = GameObject::Create("Controller", item->transform())->AddComponent<Controller>();
        for (int i = 0; i < 2; ++i) {
            auto [bearing, point] = MakeBearing();
            controller->AddBearing(*bearing, point->GUID.ToString());
        }
        // 355 lies within one +10 press of the 360 limit, which the editing test relies on.
        ASSERT_TRUE(controller->SetTasks(0, std::vector<int32_t>{10, 355}));
        controller->ApplySettings();

        GameObject* window = GameObject::Create("ControllerPopup");
        // The window stays inactive while its fields are filled, so nothing on it wakes half
        // wired.
        window->SetActive(false);
        popup = window->AddComponent<ControllerSetupPopup>();
        popup->DarkPanel = GameObject::Create("DarkPanel");
        popup->Items = GameObject::Create("Items", window->transform())->transform();
        popup->ContentRect = GameObject::Create("Content", window->transform())->AddComponent<RectTransform>();
        popup->ItemsPanelRect = GameObject::Create("ItemsPanel", window->transform())->AddComponent<RectTransform>();
        popup->Tip = GameObject::Create("Tip", window->transform());
        auto* slider = GameObject::Create("Speed", window->transform())->AddComponent<Slider>();
        // Slider units are tenths of the speed: 12 stands for 1.2 and the maximum of 50 for 5.0.
        slider->SetMaxValue(50);
        slider->SetWholeNumbers(true);
        popup->SpeedSlider = slider;
        popup->LoopToggle = GameObject::Create("Loop", window->transform())->AddComponent<Toggle>();
        GameObject* editor = GameObject::Create("Editor", window->transform());
        popup->EditButtons = editor->AddComponent<ControllerEditButtons>();

        // The row template: a number, and per angle a text and a button.
        GameObject* row = GameObject::Create("Row");
        row->SetActive(false);
        auto* r = row->AddComponent<ControllerRow>();
        r->Number = GameObject::Create("Number", row->transform())->AddComponent<Text>();
        for (size_t i = 0; i < BearingInfo::kTaskCount; ++i) {
            r->Rotations[i] = GameObject::Create("Angle", row->transform())->AddComponent<Text>();
            GameObject* holder = GameObject::Create("ButtonHolder", row->transform());
            // Different x positions let the editing test tell which holder the editor was placed
            // beside.
            holder->transform()->SetPosition({float(i), 0, 0});
            GameObject::Create("Button", holder->transform())->AddComponent<Button>();
            r->RotationButtons[i] = holder->transform();
        }
        popup->RowTemplate = row;
        sub = EventBus::AddListener("ControllerSettingsUpdate", [this](const EventArgs& e) {
            if (auto* a = e.As<ControllerSetupArgs>()) updates.push_back(*a);
        });
    }
    ControllerRow* Row(size_t i) { return popup->rows().at(i).get(); }

    MultiBlock* mb = nullptr;
    Controller* controller = nullptr;
    ControllerSetupPopup* popup = nullptr;
    Subscription sub;
    std::vector<ControllerSetupArgs> updates;
};

TEST_F(ControllerSetup, ClosedFormEqualsThePlainSum) {
    struct Case {
        std::vector<int32_t> tasks;
        bool looped;
        const char* why;
    };
    const Case cases[] = {
        {{0, 90, 0, 45}, true, "looped: the fifth step is the first again"},
        {{0, 90, 0, 45}, false, "not looped: limited to StepCount"},
        {{30, -90, 360, 0, 0, 7}, true, "mixed signs and a trailing rest"},
        {{30}, true, "no steps: the start angle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(controller->SetTasks(0, c.tasks));
        // The 10 at step 4 keeps StepCount at 4 or more whatever the first bearing's list is, so
        // {30} plays steps of zero and stays at 30.
        ASSERT_TRUE(controller->SetTasks(1, std::vector<int32_t>{0, 0, 0, 0, 10}));
        controller->ApplySettings();
        controller->SetIsLooped(c.looped);
        // Starts below zero to cover counts before the first step, and runs far enough to go round
        // the loop several times.
        for (int64_t n = -2; n < 40; ++n) EXPECT_EQ(controller->GetAngleAfterSteps(0, n), PlainSum(*controller, 0, n)) << n;
    }
    // Billions of looped steps: no per-step loop, no 32-bit overflow.
    ASSERT_TRUE(controller->SetTasks(0, std::vector<int32_t>{0, 360, 360}));
    // Clearing the second bearing brings StepCount down to 2. With its old 10 at step 4, each lap
    // would hold two steps of 360 and two of zero, and the sum expected below would be halved.
    ASSERT_TRUE(controller->SetTasks(1, std::vector<int32_t>{}));
    controller->ApplySettings();
    controller->SetIsLooped(true);
    EXPECT_EQ(controller->GetAngleAfterSteps(0, 5'000'000'000LL), 360LL * 5'000'000'000LL);
}

TEST_F(ControllerSetup, ALongLoopedPlayKeepsTheFractionOfItsTarget) {
    ASSERT_TRUE(controller->SetTasks(0, std::vector<int32_t>{0, 90, 90}));
    controller->ApplySettings();
    controller->SetIsLooped(true);
    // Position 1 is the start angle, so this is 1000000 whole steps and half of the next 90:
    // 90000045 degrees. Floats of that size are 8 apart, so a float holding the full sum could not
    // keep the 45.
    controller->CurrentPosition = 1000001.5f;  // 90 x 1000000 degrees turned so far
    const float target = controller->GetTargetAngle(0);
    // fmod keeps the sign of its dividend; adding two turns first brings a target as low as -720
    // up to zero or above.
    EXPECT_FLOAT_EQ(std::fmod(target + 720.0f, 360.0f), 45.0f) << "whole turns dropped before the float";
}

TEST_F(ControllerSetup, OpeningAndClosingUntouchedKeepsTheSpeed) {
    controller->SetSpeed(0.25f);
    popup->ShowPopup(*controller);
    EXPECT_EQ(popup->SpeedSlider->value(), 2.0f) << "0.25 x 10 truncated";
    EXPECT_FALSE(popup->Tip->activeSelf());
    EXPECT_EQ(popup->ContentRect->rect().height, 156.0f * 2 + 75);
    EXPECT_EQ(popup->ItemsPanelRect->rect().height, 156.0f * 2 + 75);
    ASSERT_EQ(popup->rows().size(), 2u);
    EXPECT_EQ(Row(0)->Rotations[1]->text(), "355");
    EXPECT_EQ(Row(1)->Number->text(), "2");
    EXPECT_EQ(Row(1)->Number->fontSize(), 72);
    popup->Close();
    EXPECT_EQ(controller->Speed(), 0.25f) << "an untouched slider is no speed of 0.2";
    ASSERT_EQ(updates.size(), 1u) << "every close announces";
    EXPECT_EQ(updates[0].Speed, 0.25f);
    EXPECT_EQ(updates[0].MultiblockGuid, mb->GUID.ToString());
    ASSERT_EQ(updates[0].Tasks.size(), 2u);
    EXPECT_EQ(updates[0].Tasks[0][1], 355);

    // 0.7f is slightly below 0.7, so the product taken in double, about 6.9999999, would truncate
    // to 6; rounded to float it is exactly 7.
    controller->SetSpeed(0.7f);
    popup->ShowPopup(*controller);
    EXPECT_EQ(popup->SpeedSlider->value(), 7.0f) << "in float 0.7 x 10 is 7";
    popup->SpeedSlider->SetValue(12);
    popup->LoopToggle->SetIsOn(true);
    popup->Close();
    EXPECT_FLOAT_EQ(controller->Speed(), 1.2f) << "moved: slider / 10";
    EXPECT_TRUE(controller->IsLooped());
}

TEST_F(ControllerSetup, EditsStopAtAFullTurnAndApplyOnClose) {
    popup->ShowPopup(*controller);
    ControllerRow* row = Row(0);
    ControllerEditButtons* editor = popup->EditButtons.get();
    EXPECT_FALSE(editor->gameObject()->activeSelf());
    row->OnButtonClick(1);
    EXPECT_TRUE(editor->gameObject()->activeSelf());
    EXPECT_EQ(editor->ControllerRow.get(), row);
    EXPECT_EQ(editor->Index, 1);
    EXPECT_EQ(editor->transform()->position(), row->RotationButtons[1]->position() + Vector3(9.25f, 0, 0));
    editor->OnIncClicked();
    EXPECT_EQ(row->GetRotations()[1], 360) << "355 + 10 stops at 360";
    editor->OnDec1Clicked();
    EXPECT_EQ(row->Rotations[1]->text(), "359");
    EXPECT_EQ(controller->BearingInfos[0].Tasks[1], 355) << "nothing until the popup closes";
    // From 359 the limit of -360 is 719 away and is reached by the 72nd press; the other 8 must
    // leave it there.
    for (int i = 0; i < 80; ++i) editor->OnDecClicked();
    EXPECT_EQ(row->GetRotations()[1], -360);

    // Presses the button itself instead of calling OnButtonClick, which also proves that the row
    // listens to it.
    EXPECT_TRUE(UiEvents::Click(row->RotationButtons[1]->gameObject()->GetComponentInChildren<Button>()));
    EXPECT_FALSE(editor->gameObject()->activeSelf()) << "a second press on the same angle hides the editor";
    popup->Close();
    EXPECT_EQ(controller->BearingInfos[0].Tasks[1], -360);
    EXPECT_EQ(controller->StepCount(), 1);
}

TEST_F(ControllerSetup, WithoutBearingsTheTipShows) {
    Controller* lonely = GameObject::Create("Lonely")->AddComponent<Controller>();
    // Shown first for two bearings, without a Close, so that the second call has old rows to
    // remove.
    popup->ShowPopup(*controller);
    popup->ShowPopup(*lonely);
    EXPECT_TRUE(popup->Tip->activeSelf());
    EXPECT_TRUE(popup->rows().empty());
    EXPECT_EQ(popup->Items->childCount(), 0) << "the previous rows are gone";
    EXPECT_EQ(popup->ContentRect->rect().height, 75.0f);
}

}  // namespace
