#include "blocks/engines/HoverEngineSetupPopup.h"

#include "blocks/detail/SliderPopupKeys.h"
#include "blocks/engines/HoverEngine.h"
#include "core/EventBus.h"
#include "core/events/HoverSettingEventArgs.h"
#include "engine/math/FloatText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void HoverEngineSetupPopup::OnEnable() {
    if (::Slider* s = Slider.get()) sliderSub_ = s->onValueChanged.Subscribe([this](float) { OnSliderValueChanged(); });
}

void HoverEngineSetupPopup::OnDisable() { sliderSub_.Reset(); }

void HoverEngineSetupPopup::ShowPopup(::HoverEngine& engine) {
    gameObject()->SetActive(true);
    if (GameObject* back = DarkBack.get()) back->SetActive(true);
    HoverEngine = &engine;
    if (::Slider* s = Slider.get()) {
        s->SetValueWithoutNotify(engine.HoverLevel() * 2.0f);
        if (Text* text = HeightValueText.get()) text->SetText(FloatText::General(s->value()));
    }
}

void HoverEngineSetupPopup::OnSliderValueChanged() {
    ::HoverEngine* engine = HoverEngine.get();
    const ::Slider* s = Slider.get();
    if (!engine || !s) return;
    engine->SetHoverLevel(s->value() * 0.5f);
    if (Text* text = HeightValueText.get()) text->SetText(FloatText::General(s->value()));
    HoverSettingEventArgs args;
    args.MultiblockGuid = detail::ItemGuidText(*engine);
    args.HoverLevel = engine->HoverLevel();
    EventBus::DispatchEvent("HoverSettingsUpdate", args);
}

void HoverEngineSetupPopup::Close() {
    if (GameObject* back = DarkBack.get()) back->SetActive(false);
    gameObject()->SetActive(false);
}

void HoverEngineSetupPopup::Update() {
    if (detail::SliderPopupKeys(Slider.get())) Close();
}
