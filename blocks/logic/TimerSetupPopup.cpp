/*
 * Edits the delay of one timer through two sliders. ShowPopup stores the timer and splits its size
 * over the sliders; a later slider change runs ApplySliders, which joins both values, writes them
 * to the timer and announces the result. The slider listeners live only from OnEnable to
 * OnDisable.
 */
#include "blocks/logic/TimerSetupPopup.h"

#include "blocks/logic/Timer.h"
#include "blocks/logic/TimerSettingsUpdateArgs.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "engine/math/FloatText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void TimerSetupPopup::OnEnable() {
    if (Slider* s = SecondsSlider.get()) secondsSub_ = s->onValueChanged.Subscribe([this](float) { OnSecondsSliderValueChanged(); });
    if (Slider* t = TicksSlider.get()) ticksSub_ = t->onValueChanged.Subscribe([this](float) { OnTicksSliderValueChanged(); });
}

void TimerSetupPopup::OnDisable() {
    secondsSub_.Reset();
    ticksSub_.Reset();
}

void TimerSetupPopup::ShowPopup(::Timer& timer) {
    gameObject()->SetActive(true);
    Timer = &timer;
    const int32_t size = timer.BufferSize();
    // A size of 95 shows as 95 / 40 = 2 seconds and 95 % 40 = 15 ticks. The class is written
    // ::Timer because the member Timer hides its name here.
    if (Slider* s = SecondsSlider.get()) s->SetValueWithoutNotify(static_cast<float>(size / ::Timer::kTicksPerSecond));
    if (Slider* t = TicksSlider.get()) t->SetValueWithoutNotify(static_cast<float>(size % ::Timer::kTicksPerSecond));
    ShowValues();
    if (GameObject* back = DarkBack.get()) back->SetActive(true);
}

void TimerSetupPopup::OnSecondsSliderValueChanged() { ApplySliders(); }
void TimerSetupPopup::OnTicksSliderValueChanged() { ApplySliders(); }

void TimerSetupPopup::ShowValues() {
    if (const Slider* s = SecondsSlider.get())
        if (Text* text = SecondsValueText.get()) text->SetText(FloatText::General(s->value()));
    if (const Slider* t = TicksSlider.get())
        if (Text* text = TicksValueText.get()) text->SetText(FloatText::General(t->value()));
}

void TimerSetupPopup::ApplySliders() {
    ::Timer* timer = Timer.get();
    if (!timer) return;
    const Slider* s = SecondsSlider.get();
    const Slider* t = TicksSlider.get();
    // A missing slider counts as 0, and fractions are cut off.
    const auto seconds = static_cast<int32_t>(s ? s->value() : 0.0f);
    const auto ticks = static_cast<int32_t>(t ? t->value() : 0.0f);
    const int32_t size = ticks + ::Timer::kTicksPerSecond * seconds;
    timer->SetBufferSize(size);
    ShowValues();
    TimerSettingsUpdateArgs args;
    // Without an item the GUID text stays empty, but the event is still raised.
    if (const MultiBlock* item = timer->GetComponentInParent<MultiBlock>()) args.MultiblockGuid = item->GUID.ToString();
    // Read back from the timer instead of using size, since SetBufferSize limits the value.
    args.BufferSize = timer->BufferSize();
    EventBus::DispatchEvent("TimerSettingsUpdate", args);
}

void TimerSetupPopup::Close() {
    if (GameObject* back = DarkBack.get()) back->SetActive(false);
    gameObject()->SetActive(false);
}
