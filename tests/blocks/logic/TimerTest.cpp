/*
 * Checks the timer's delay line and the popup that sets its length. A tick appends the current
 * input at the back of Buffer; when the line is then too long, values leave at the front and the
 * last one to leave becomes the output. The tests feed a value and call OnTick by hand, so no
 * ticker is needed. The popup shows the length as seconds of 40 ticks plus single ticks, and
 * writes and announces it only when a slider is changed.
 */
#include "../SignalScene.h"

#include "blocks/logic/TimerSettingsUpdateArgs.h"
#include "blocks/logic/TimerSetupPopup.h"
#include "core/MultiBlock.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

using Timers = SignalScene;

TEST_F(Timers, NewLineIsPaddedWithFalseAndDisplayReadsOnePastTheNewest) {
    auto [timer, point] = MakeTimer(40);
    EXPECT_EQ(timer->BufferSize(), 40);
    timer->SignalReceiverInput->InvokeSignalReceived(true, Guid::NewGuid());
    timer->OnTick();
    ASSERT_EQ(timer->Buffer.size(), 40u);
    EXPECT_TRUE(timer->Buffer.back());
    EXPECT_FALSE(timer->Buffer.front());
    EXPECT_FALSE(timer->IsOn()) << "a padded line sends nothing";
    // Position 0 reads index 40, one past the newest: always 0. Position 49 reads index 40 - 39 = 1.
    EXPECT_EQ(timer->display()[0], 0.0f);
    // The first true starts at index 39 and moves one place to the front per tick: 39 - 38 = 1.
    for (int i = 0; i < 38; ++i) timer->OnTick();
    EXPECT_EQ(timer->display()[49], 1.0f) << "index 1 holds the first true after 39 ticks";
}

TEST_F(Timers, ShorteningTheLineDropsTheOldestAndSendsTheNewestDropped) {
    auto [timer, point] = MakeTimer(5);
    // Five ticks fill the line exactly; from oldest to newest it then holds true, true, false,
    // false, false.
    for (bool v : {true, true, false, false, false}) {
        timer->SignalReceiverInput->InvokeSignalReceived(v, Guid::NewGuid());
        timer->OnTick();
    }
    timer->SetBufferSize(2);
    // The four values dropped are true, true, false, false. Only the last of them is sent, so the
    // two trues never reach the output.
    timer->OnTick();  // appends false: 6 values, keep 2, the last dropped is index 3 (false)
    EXPECT_EQ(timer->Buffer.size(), 2u);
    EXPECT_FALSE(timer->IsOn());
    timer->SetBufferSize(4);
    timer->OnTick();
    EXPECT_EQ(timer->Buffer.size(), 4u) << "a longer line is padded at the oldest end";
}

TEST_F(Timers, SizesFromOutsideAreKeptInRange) {
    auto [timer, point] = MakeTimer(40);
    timer->SetBufferSize(-5);
    EXPECT_EQ(timer->BufferSize(), 0) << "a negative size would never let the line settle";
    timer->OnTick();
    timer->SetBufferSize(INT32_MAX);
    EXPECT_EQ(timer->BufferSize(), Timer::kMaxBufferSize);
    EXPECT_EQ(timer->GetExtraJson(), "{\"BufferSize\":" + std::to_string(Timer::kMaxBufferSize) + "}");
}

class TimerPopup : public SignalScene {
protected:
    void SetUp() override {
        SignalScene::SetUp();
        GameObject* item = GameObject::Create("TimerItem");
        mb = item->AddComponent<MultiBlock>();
        std::tie(timer, point) = MakeTimer(40);
        // The timer is put under the item because the settings updates carry the GUID of the
        // MultiBlock above it.
        timer->transform()->SetParent(item->transform());
        GameObject* window = GameObject::Create("TimerPopup");
        window->SetActive(false);
        popup = window->AddComponent<TimerSetupPopup>();
        popup->DarkBack = GameObject::Create("DarkBack");
        popup->DarkBack->SetActive(false);
        auto slider = [&](float max) {
            auto* s = GameObject::Create("Slider", window->transform())->AddComponent<Slider>();
            s->SetMaxValue(max);
            s->SetWholeNumbers(true);
            return s;
        };
        popup->SecondsSlider = slider(60);
        // The maximum is 39 because 40 ticks already make a second; with both sliders at their
        // ends the delay is 60 x 40 + 39 = 2439 ticks.
        popup->TicksSlider = slider(39);
        popup->SecondsValueText = GameObject::Create("S", window->transform())->AddComponent<Text>();
        popup->TicksValueText = GameObject::Create("T", window->transform())->AddComponent<Text>();
        sub = EventBus::AddListener("TimerSettingsUpdate", [this](const EventArgs& e) {
            if (auto* a = e.As<TimerSettingsUpdateArgs>()) updates.push_back(*a);
        });
    }
    MultiBlock* mb = nullptr;
    Timer* timer = nullptr;
    Connection* point = nullptr;
    TimerSetupPopup* popup = nullptr;
    Subscription sub;
    std::vector<TimerSettingsUpdateArgs> updates;
};

TEST_F(TimerPopup, OpeningShowsTheDelayWithoutWritingOrAnnouncingIt) {
    timer->SetBufferSize(85);
    std::vector<int32_t> sizes;
    // The size 85 is split into 2 whole seconds, 80 ticks, and a rest of 5.
    popup->ShowPopup(*timer);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(popup->DarkBack->activeSelf());
    EXPECT_EQ(popup->SecondsSlider->value(), 2.0f);
    EXPECT_EQ(popup->TicksSlider->value(), 5.0f);
    EXPECT_EQ(popup->SecondsValueText->text(), "2");
    EXPECT_EQ(popup->TicksValueText->text(), "5");
    EXPECT_TRUE(updates.empty()) << "opening is no settings change";
    EXPECT_EQ(timer->BufferSize(), 85) << "no half-set size (2 x 40 + the old ticks) on the way";
}

TEST_F(TimerPopup, PlayerChangesApplyTicksPlusFortyTimesSeconds) {
    popup->ShowPopup(*timer);  // 1 s, 0 ticks
    // Each change is applied at once together with the other slider's present value: first 2 x 40
    // + 0 = 80, then 2 x 40 + 5 = 85. That is why two updates arrive.
    popup->SecondsSlider->SetValue(2);
    popup->TicksSlider->SetValue(5);
    EXPECT_EQ(timer->BufferSize(), 85);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].BufferSize, 80);
    EXPECT_EQ(updates[1].BufferSize, 85);
    EXPECT_EQ(updates[1].MultiblockGuid, mb->GUID.ToString());
    popup->Close();
    EXPECT_FALSE(popup->DarkBack->activeSelf());
    popup->ShowPopup(*timer);
    EXPECT_EQ(popup->SecondsSlider->value(), 2.0f) << "reopened: 2 and 5 again";
    EXPECT_EQ(popup->TicksSlider->value(), 5.0f);
    EXPECT_EQ(updates.size(), 2u);
}

}  // namespace

namespace {

TEST_F(Timers, SaveRecordRoundTripsAndAnOversizedLineIsCut) {
    auto [timer, point] = MakeTimer(3);
    // The line holds three values, so the fourth tick pushes out the first true. It becomes the
    // output, and false, true, true stay behind.
    for (bool v : {true, false, true, true}) {
        timer->SignalReceiverInput->InvokeSignalReceived(v, Guid::NewGuid());
        timer->OnTick();
    }
    const TimerSave saved = timer->ToSave();
    EXPECT_EQ(saved.BufferSize, 3);
    EXPECT_EQ(saved.Buffer, (std::vector<bool>{false, true, true}));
    std::vector<Received> log;
    auto [copy, copyPoint] = MakeTimer(40);
    Connection* out = MakeRecorder(ItemType::Pixel, log);
    rules().Connect(*copyPoint, *out);
    // Wiring may already have delivered a value; clearing the log leaves only what ApplySave
    // sends.
    log.clear();
    copy->ApplySave(saved);
    EXPECT_EQ(copy->BufferSize(), 3);
    EXPECT_EQ(copy->IsOn(), saved.IsOn);
    ASSERT_EQ(log.size(), 1u) << "the saved output is sent at once";
    EXPECT_EQ(std::vector<bool>(copy->Buffer.begin(), copy->Buffer.end()), saved.Buffer);

    TimerSave huge;
    huge.BufferSize = 10;
    // Five values too many, with a single false as the newest. The cut goes down to
    // kMaxBufferSize, not to the record's size of 10, and takes the five oldest, so the false must
    // survive at the back.
    huge.Buffer.assign(static_cast<size_t>(Timer::kMaxBufferSize) + 5, true);
    huge.Buffer.back() = false;
    copy->ApplySave(huge);
    EXPECT_EQ(copy->Buffer.size(), static_cast<size_t>(Timer::kMaxBufferSize));
    EXPECT_FALSE(copy->Buffer.back()) << "the newest values are kept";
}

}  // namespace
