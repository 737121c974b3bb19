/*
 * Turns an input signal into speech: the receiver's callback, installed by Init, feeds SetIsOn,
 * which speaks on a change from off to on. Apply is the separate path for settings and passes
 * frequency and voicing to the synthesizer. Text is not passed there, because it is read at the
 * moment of speaking.
 */
#include "blocks/sign/SpeechBlock.h"

#include "blocks/guns/detail/WeaponRules.h"
#include "core/MultiBlock.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/records/extras/SpeechBlockExtra.h"
#include "engine/audio/SpeechSynthesizer.h"

void SpeechBlock::Awake() {
    if (!initialized_) Init();
}

void SpeechBlock::Init() {
    initialized_ = true;
    if (MultiSignalReceiver* r = SignalReceiver.get()) {
        r->OnSignalReceived = [this](bool value, const Guid&) { SetIsOn(value); };
        r->OnInputRemoved = [](const Guid&) {};
    }
}

void SpeechBlock::SetIsOn(bool value) {
    // Must be worked out before isOn_ is overwritten. The inputs true, true, false, true speak at
    // the first and the last.
    const bool rising = value && !isOn_;
    isOn_ = value;
    if (!rising) return;
    if (SpeechSynthesizer* speech = Speech.get()) speech->Speak(Text, false);
}

void SpeechBlock::Apply() {
    if (SpeechSynthesizer* speech = Speech.get()) {
        speech->BaseFrequency = BaseFrequency;
        speech->Voicing = Voice != 0 ? SpeechSynthesizer::VoicingSource::Whisper : SpeechSynthesizer::VoicingSource::Natural;
    }
    if (MultiBlock* item = detail::ItemOf(*this)) item->ClearCachedHash();
}

std::string SpeechBlock::GetExtraJson() const {
    return SpeechBlockExtra{.Text = Text, .BaseFrequency = BaseFrequency, .Voice = Voice}.ToJson();
}
