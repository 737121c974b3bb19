/*
 * Ties a slider to one engine's top speed: ShowPopup stores the engine and loads its value, and
 * slider changes then write to that stored engine, refresh the text and dispatch an event.
 */
#include "blocks/engines/EngineSetupPopup.h"

#include "blocks/detail/SliderPopupKeys.h"
#include "blocks/engines/GasEngine.h"
#include "core/EventBus.h"
#include "core/events/EngineSettingsArgs.h"
#include "engine/math/FloatText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void EngineSetupPopup::ShowPopup(GasEngine& engine) {
    Open();
    Engine = &engine;
    if (::Slider* s = Slider.get()) {
        s->SetValueWithoutNotify(engine.MaxSpeed());
        if (Text* text = SpeedValueText.get()) text->SetText(FloatText::General(s->value()));
    }
}

void EngineSetupPopup::OnSliderValueChanged() {
    GasEngine* engine = Engine.get();
    const ::Slider* s = Slider.get();
    if (!engine || !s) return;
    engine->SetMaxSpeed(s->value());
    if (Text* text = SpeedValueText.get()) text->SetText(FloatText::General(s->value()));
    EngineSettingsArgs args;
    args.MultiblockGuid = detail::ItemGuidText(*engine);
    // Read back from the engine, which refuses non-finite input; the cast drops the fraction, so
    // 7.9 goes out as 7.
    args.Speed = static_cast<int32_t>(engine->MaxSpeed());
    EventBus::DispatchEvent("GasEngineSettingsUpdate", args);
}
