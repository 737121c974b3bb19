/*
 * Keeps the on/off flag of a switch and applies it to sound, materials, knob and signal in
 * SetIsOn. Unlike a mere colour change, the look swaps whole materials, so the paint has to be
 * carried across. The flag also goes into the save record and the extra JSON.
 */
#include "blocks/switches/Switcher.h"

#include "core/records/extras/SwitchExtra.h"

#include "app/services/AppPrefs.h"
#include "core/MultiBlock.h"
#include "core/connections/SignalSender.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void Switcher::SetIsOn(bool value) {
    isOn_ = value;
    if (::AudioSource* audio = AudioSource.get()) {
        audio->SetClip(value ? SoundOn : SoundOff);
        audio->Play();
    }
    const std::shared_ptr<Material>& look = value ? OnMaterial : OffMaterial;
    for (const auto& ref : Renderers) {
        MeshRenderer* r = ref.get();
        // With no material for the new state, the renderer keeps its present one and its paint.
        if (!r || !look) continue;
        // The painted colour lives on the material; carry it over to the new one.
        const auto present = r->sharedMaterial();
        // Read before the swap below, since afterwards the renderer no longer refers to the
        // painted material. A renderer without a material counts as painted white.
        const Color painted = present ? present->GetColor("_SecondaryColor") : Color::white;
        r->SetSharedMaterial(look);
        if (auto m = r->material()) {
            m->SetColor("_SecondaryColor", painted);
            m->SetShader(AppPrefs::GetInstance().GetPaintableShader());
        }
    }
    // The knob tilts about its X axis: 45 degrees when on, -45 when off.
    if (Transform* knob = Knob.get()) knob->SetLocalRotation(Quaternion::Euler(value ? 45.0f : -45.0f, 0, 0));
    if (::SignalSender* sender = SignalSender.get()) sender->SetIsOn(value);
    // A switch that sits under no MultiBlock has no hash to clear.
    if (::MultiBlock* item = GetComponentInParent<::MultiBlock>()) item->ClearCachedHash();
}

void Switcher::SetIndex(int32_t index) {
    index_ = index;
    if (TextMesh* text = IndexText.get()) text->text = index == -1 ? std::string() : std::to_string(index);
}

Color Switcher::GetColor() const {
    if (Renderers.empty()) return Color::white;
    const MeshRenderer* r = Renderers.front().get();
    const auto m = r ? r->sharedMaterial() : nullptr;
    return m ? m->GetColor("_SecondaryColor") : Color::white;
}

std::string Switcher::GetExtraJson() const { return SwitchExtra{.IsOn = isOn_}.ToJson(); }
