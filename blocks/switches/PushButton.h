#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/records/PushButtonSave.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class AudioSource;
class MeshRenderer;
class Mortar;
class SignalSender;
class TextMesh;

// The push button (item kind PushButton): on only while held. Every write of IsOn applies the look
// and the sound and sends the value; enabling the button writes its state again. Its state is not
// part of the item's hash.
class PushButton final : public Behaviour {
public:
    Ref<::SignalSender> SignalSender;
    Ref<TextMesh> IndexText;
    std::vector<Ref<MeshRenderer>> Renderers;
    Color EmissionOnColor = Color::white;
    Color EmissionOffColor = Color::black;
    Ref<::AudioSource> AudioSource;
    std::shared_ptr<const AudioClip> SoundOn, SoundOff;
    Ref<Transform> Knob;
    Vector3 KnobOnPos, KnobOffPos;
    Ref<::Mortar> Mortar;  // the mortar this button is wired to (set by the signal rules)

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);
    int32_t Index() const { return index_; }
    void SetIndex(int32_t index);
    Color GetColor() const;

    PushButtonSave ToSave() const { return {isOn_, index_}; }

    void OnEnable() override;

private:
    bool isOn_ = false;
    int32_t index_ = -1;
};
