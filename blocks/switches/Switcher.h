#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/IExtraSettings.h"
#include "core/records/SwitchSave.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class AudioSource;
class Material;
class MeshRenderer;
class SignalSender;
class TextMesh;

// The switch (item kind Switch): keeps its state until toggled. Every write of IsOn applies the look
// and the sound, sends the value and clears the item's hash, also when the value did not change.
class Switcher final : public Behaviour, public IExtraSettings {
public:
    std::vector<Ref<MeshRenderer>> Renderers;
    std::shared_ptr<Material> OnMaterial, OffMaterial;
    Ref<TextMesh> IndexText;
    Ref<::SignalSender> SignalSender;
    Ref<Transform> Knob;
    Ref<::AudioSource> AudioSource;
    std::shared_ptr<const AudioClip> SoundOn, SoundOff;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);
    // Panel number; -1 (not on a panel) shows an empty label.
    int32_t Index() const { return index_; }
    void SetIndex(int32_t index);
    // The painted colour ("_SecondaryColor" of the first renderer's material).
    Color GetColor() const;

    SwitchSave ToSave() const { return {isOn_, index_}; }

    // {"IsOn":b}
    std::string GetExtraJson() const override;

private:
    bool isOn_ = false;
    int32_t index_ = 0;
};
