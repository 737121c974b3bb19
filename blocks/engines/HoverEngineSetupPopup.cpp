/*
 * Ties a slider to one hover engine's level: ShowPopup stores the engine and loads its level, and
 * slider changes write to that engine and dispatch an event. Slider and text use doubled units,
 * while the engine and the event use the plain level.
 */
#include "blocks/engines/HoverEngineSetupPopup.h"

#include "blocks/detail/SliderPopupKeys.h"
#include "blocks/engines/HoverEngine.h"
#include "core/EventBus.h"
#include "core/events/HoverSettingEventArgs.h"
#include "engine/math/FloatText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void HoverEngineSetupPopup::ShowPopup(::HoverEngine& engine) {
    Open();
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
    // Slider 3 sets level 1.5, while the text still shows 3.
    engine->SetHoverLevel(s->value() * 0.5f);
    if (Text* text = HeightValueText.get()) text->SetText(FloatText::General(s->value()));
    HoverSettingEventArgs args;
    args.MultiblockGuid = detail::ItemGuidText(*engine);
    args.HoverLevel = engine->HoverLevel();
    EventBus::DispatchEvent("HoverSettingsUpdate", args);
}
