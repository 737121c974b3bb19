/*
 * Sends state changes through SetIsOn, which stores the flag first and then drives sound, glow,
 * knob and signal from it, skipping parts that are not set. Enabling the button repeats this with
 * the stored flag, so a button never pressed shows and sends off.
 */
#include "blocks/switches/PushButton.h"

#include <string>

#include "core/connections/SignalSender.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void PushButton::SetIsOn(bool value) {
    isOn_ = value;
    if (::AudioSource* audio = AudioSource.get()) {
        audio->SetClip(value ? SoundOn : SoundOff);
        audio->Play();
    }
    for (const auto& ref : Renderers)
        if (MeshRenderer* r = ref.get())
            if (auto m = r->material()) m->SetColor("_EmissionColor", value ? EmissionOnColor : EmissionOffColor);
    if (Transform* knob = Knob.get()) knob->SetLocalPosition(value ? KnobOnPos : KnobOffPos);
    if (::SignalSender* sender = SignalSender.get()) sender->SetIsOn(value);
}

void PushButton::SetIndex(int32_t index) {
    index_ = index;
    // -1 empties the label; 7 shows "7".
    if (TextMesh* text = IndexText.get()) text->text = index == -1 ? std::string() : std::to_string(index);
}

Color PushButton::GetColor() const {
    if (Renderers.empty()) return Color::white;
    const MeshRenderer* r = Renderers.front().get();
    // Only the first renderer is asked; if it or its material is missing, the answer is white.
    const auto m = r ? r->sharedMaterial() : nullptr;
    return m ? m->GetColor("_SecondaryColor") : Color::white;
}

void PushButton::OnEnable() { SetIsOn(isOn_); }
