/*
 * Edits one speech block through a text field, a frequency slider and a voice dropdown. The three
 * handlers share one path: store the value in the block, then let SendUpdate apply it and raise
 * "SpeechBlockUpdate" with all three settings, not just the changed one. The control subscriptions
 * last from OnEnable to OnDisable, and changes that arrive with no block set are not stored or
 * sent.
 */
#include "blocks/sign/SpeechSetupPopup.h"

#include "blocks/detail/SliderPopupKeys.h"
#include "blocks/sign/SpeechBlock.h"
#include "core/EventBus.h"
#include "core/events/SpeechSetupEventArgs.h"
#include "engine/math/FloatText.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void SpeechSetupPopup::OnEnable() {
    if (Slider* s = BaseFrequencySlider.get())
        sliderSub_ = s->onValueChanged.Subscribe([this](float v) { OnBaseFrequencySliderValueChanged(v); });
    if (InputField* f = Text.get()) editSub_ = f->onEndEdit.Subscribe([this](const std::string& t) { OnEditEnd(t); });
    if (Dropdown* d = VoiceDropDown.get()) voiceSub_ = d->onValueChanged.Subscribe([this](int i) { OnVoiceChanged(i); });
}

void SpeechSetupPopup::OnDisable() {
    sliderSub_.Reset();
    editSub_.Reset();
    voiceSub_.Reset();
}

void SpeechSetupPopup::ShowPopup(SpeechBlock& block) {
    gameObject()->SetActive(true);
    block_ = &block;
    // The controls are set without notification because the window is already active and may be
    // subscribed. A normal set would run the handlers and send an update just for opening.
    if (InputField* f = Text.get()) f->SetTextWithoutNotify(block.Text);
    if (Slider* s = BaseFrequencySlider.get()) s->SetValueWithoutNotify(static_cast<float>(block.BaseFrequency));
    if (Dropdown* d = VoiceDropDown.get()) d->SetValueWithoutNotify(block.Voice);
    if (::Text* label = BaseFrequencyValue.get()) label->SetText(std::to_string(block.BaseFrequency) + " Hz");
    if (GameObject* back = DarkBack.get()) back->SetActive(true);
}

void SpeechSetupPopup::OnBaseFrequencySliderValueChanged(float value) {
    // The label follows the slider even when there is no block to write to.
    if (::Text* label = BaseFrequencyValue.get()) label->SetText(FloatText::General(value) + " Hz");
    SpeechBlock* block = block_.get();
    if (!block) return;
    // The cast drops the fraction, so a slider at 220.7 stores 220.
    block->BaseFrequency = static_cast<int32_t>(value);
    SendUpdate();
}

void SpeechSetupPopup::OnEditEnd(const std::string& text) {
    SpeechBlock* block = block_.get();
    if (!block) return;
    block->Text = text;
    SendUpdate();
}

void SpeechSetupPopup::OnVoiceChanged(int index) {
    SpeechBlock* block = block_.get();
    if (!block) return;
    // The dropdown's index is stored as it is, so its first entry, index 0, is the natural voice
    // and the other entries whisper.
    block->Voice = index;
    SendUpdate();
}

void SpeechSetupPopup::SendUpdate() {
    SpeechBlock* block = block_.get();
    if (!block) return;
    // The synthesizer gets the new settings and the item's hash is cleared before the event goes
    // out.
    block->Apply();
    Debug::Log("speech block update event send");
    SpeechSetupEventArgs args;
    args.MultiblockGuid = detail::ItemGuidText(*block);
    args.Text = block->Text;
    args.BaseFrequency = block->BaseFrequency;
    args.Voice = block->Voice;
    EventBus::DispatchEvent("SpeechBlockUpdate", args);
}

void SpeechSetupPopup::Close() {
    if (GameObject* back = DarkBack.get()) back->SetActive(false);
    gameObject()->SetActive(false);
}

void SpeechSetupPopup::Update() {
    // Keys are for the slider; typing in the text field must not close or move anything.
    if (InputField* f = Text.get(); f && f->isFocused()) return;
    // A true result is the request to close; the slider keys are handled inside the call.
    if (detail::SliderPopupKeys(BaseFrequencySlider.get())) Close();
}
