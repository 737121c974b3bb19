/*
 * Ties a slider to one jet's maximum force: ShowPopup stores the jet and loads its value, and
 * slider changes then write to that stored jet, refresh the text and dispatch an event.
 */
#include "blocks/engines/JetEngineSetupPopup.h"

#include "blocks/detail/SliderPopupKeys.h"
#include "blocks/engines/JetEngine.h"
#include "core/EventBus.h"
#include "core/events/ThrusterSettingsEventArgs.h"
#include "engine/math/FloatText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void JetEngineSetupPopup::ShowPopup(JetEngine& engine) {
    Open();
    Engine = &engine;
    if (::Slider* s = Slider.get()) {
        s->SetValueWithoutNotify(engine.MaxForce());
        if (Text* text = ThrustValueText.get()) text->SetText(FloatText::General(s->value()));
    }
}

void JetEngineSetupPopup::OnSliderValueChanged() {
    JetEngine* engine = Engine.get();
    const ::Slider* s = Slider.get();
    if (!engine || !s) return;
    engine->SetMaxForce(s->value());
    if (Text* text = ThrustValueText.get()) text->SetText(FloatText::General(s->value()));
    ThrusterSettingsEventArgs args;
    args.MultiblockGuid = detail::ItemGuidText(*engine);
    // Read back from the jet, which refuses non-finite input; the event carries whole numbers, so
    // 2.9 goes out as 2.
    args.Power = static_cast<int32_t>(engine->MaxForce());
    EventBus::DispatchEvent("ThrusterSettingsUpdate", args);
}
