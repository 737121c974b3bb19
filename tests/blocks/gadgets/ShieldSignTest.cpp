/*
 * Places shields, signs and speech blocks in a scene and checks the devices, their setup popups
 * and the events they send on the EventBus. A test gets its device with DeviceOf, changes it
 * directly or through a popup, and steps frames where the effect or the sound needs them. Popups
 * are put together by hand, with their widgets assigned before ShowPopup. Listeners collect the
 * event arguments, which shows that opening a popup sends nothing while an edit does. The last
 * test needs no scene: it renders speech with the real engine and skips itself if that yields no
 * clip.
 */
#include "GadgetScene.h"

#include <algorithm>
#include <cmath>

#include "blocks/shield/Shield.h"
#include "blocks/shield/ShieldEffect.h"
#include "blocks/shield/ShieldSetupPopup.h"
#include "blocks/sign/ColorPicker.h"
#include "blocks/sign/Sign.h"
#include "blocks/sign/SignSetupPopup.h"
#include "blocks/sign/SpeechBlock.h"
#include "blocks/sign/SpeechSetupPopup.h"
#include "core/events/ShieldSettingsEventArgs.h"
#include "core/events/SignUpdateArgs.h"
#include "core/events/SpeechSetupEventArgs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SpeechEngine.h"
#include "engine/audio/SpeechSynthesizer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace {

class ShieldSign : public GadgetScene {
protected:
    // A shield whose effect is not ready yet (it gets ready in its first frame).
    Shield* MakeShield() {
        // A second call in the same test replaces root_ and item_, so they refer to the newest
        // shield only.
        root_ = MakeRoot();
        item_ = Place(*root_, ItemType::Shield);
        return DeviceOf<Shield>(*item_);
    }
    Root* root_ = nullptr;
    MultiBlock* item_ = nullptr;
};

TEST_F(ShieldSign, AShieldSwitchedOnEarlyShowsOnceReadyWithoutSound) {
    Shield* shield = MakeShield();
    ASSERT_NE(shield, nullptr);
    ShieldEffect* effect = shield->ShieldEffect.get();
    EXPECT_EQ(shield->Size(), 4);
    EXPECT_EQ(Logged("shield inited"), 1);
    // Before its first frame the effect cannot show, so switching on now leaves a routine waiting.
    // The two steps below let that wait end.
    shield->SetIsOn(true);
    EXPECT_FALSE(effect->shown());
    Steps(2);
    EXPECT_TRUE(effect->shown());
    EXPECT_FLOAT_EQ(effect->visibility(), 1.0f) << "without its transition";
    EXPECT_EQ(Logged("shield effect set active "), 2) << "the Init routine and the switch's routine";
    EXPECT_FALSE(shield->AudioSource->isPlaying()) << "no switch-on sound";
    shield->SetIsOn(true);
    EXPECT_FALSE(shield->AudioSource->isPlaying()) << "the same value changes nothing";
    // The effect is ready by now, so this takes the other path: shown() turns false at once, while
    // visibility fades from above 0.9 to 0 within the second stepped below.
    shield->SetIsOn(false);
    EXPECT_FALSE(effect->shown());
    EXPECT_GT(effect->visibility(), 0.9f) << "hides with its transition";
    Steps(1);
    EXPECT_TRUE(shield->AudioSource->isPlaying()) << "switching off sounds once ready";
    Seconds(1);
    EXPECT_FLOAT_EQ(effect->visibility(), 0.0f);
    EXPECT_FALSE(effect->Collider->enabled());
}

TEST_F(ShieldSign, ShieldSizeScalesAndClearsTheHashOncePerChange) {
    Shield* shield = MakeShield();
    // The hash is computed first so that there is one to clear. ModificationTime reveals the
    // clearing, and the steps before each SetSize let time pass, so a new stamp would differ from
    // the old one.
    item_->GetHash();
    const float before = item_->ModificationTime;
    Steps(3);
    shield->SetSize(6);
    EXPECT_EQ(shield->ShieldEffect->transform()->localScale(), Vector3(6, 6, 6));
    const float changed = item_->ModificationTime;
    EXPECT_GT(changed, before);
    Steps(3);
    shield->SetSize(6);
    EXPECT_EQ(item_->ModificationTime, changed) << "the same size clears nothing";
    EXPECT_EQ(item_->GetExtraJson(), R"({"Size":6})");

    GameObject* window = GameObject::Create("ShieldPopup");
    // The window stays inactive until ShowPopup, so the popup's widgets are all in place before it
    // opens.
    window->SetActive(false);
    auto* popup = window->AddComponent<ShieldSetupPopup>();
    popup->Slider = MakeSlider(*window, 1, 10);
    popup->SizeValueText = MakeText(*window);
    std::vector<int32_t> sizes;
    Subscription sub = EventBus::AddListener("ShieldSettingsUpdate", [&](const EventArgs& a) {
        if (const auto* s = a.As<ShieldSettingsEventArgs>()) sizes.push_back(s->Size);
    });
    popup->ShowPopup(*shield);
    EXPECT_TRUE(sizes.empty());
    // The fraction is dropped, not rounded: 5.9 gives size 5 and one event, while the text still
    // shows the slider's own 5.9.
    popup->Slider->SetValue(5.9f);
    EXPECT_EQ(shield->Size(), 5);
    EXPECT_EQ(sizes, std::vector<int32_t>{5});
    EXPECT_EQ(popup->SizeValueText->text(), "5.9");
    // X raises the size by one, from 5 to 6, and Q closes the window.
    Tap(KeyCode::X);
    EXPECT_EQ(shield->Size(), 6);
    Tap(KeyCode::Q);
    EXPECT_FALSE(window->activeSelf());
}

TEST_F(ShieldSign, AShieldWhoseEffectNeverGetsReadyGivesUp) {
    Shield* shield = MakeShield();
    shield->ShieldEffect->SetEnabled(false);  // never updates, never ready
    Ref<Shield> alive = shield;
    Steps(1000);
    EXPECT_EQ(Logged("1000 FRAMES IN SHIELD ACTIVATION"), 1);
    // A shield deleted while its effect waits is let go.
    Shield* other = MakeShield();
    other->ShieldEffect->SetEnabled(false);
    other->SetIsOn(true);
    // The shield goes with its parent while its waits are still pending. The 1005 frames run past
    // the limit of 1000, so a wait that outlived the shield would raise the count to 2.
    Destroy(other->gameObject()->transform()->parent()->gameObject());
    Steps(1005);
    EXPECT_EQ(Logged("1000 FRAMES IN SHIELD ACTIVATION"), 1);
}

TEST_F(ShieldSign, SignColoursAndMods) {
    // Each channel is clamped to 0..1, scaled by 255 and rounded, with halves going to the even
    // number; alpha is left out. So 2 becomes FF, -1 becomes 00 and 0.5 x 255 = 127.5 becomes 128,
    // or 80 in hex. The last case lands on the halves 0.5, 1.5 and 2.5, which give 0, 2 and 2.
    struct Case {
        Color color;
        const char* text;
    } cases[] = {{{1, 0.5f, 0, 1}, "#FF8000"}, {{0, 0, 0.2f, 1}, "#000033"}, {{2, -1, 0.999f, 0.3f}, "#FF00FF"},
                 {{0.5f / 255.0f, 1.5f / 255.0f, 2.5f / 255.0f, 1}, "#000202"}};
    for (const Case& c : cases) EXPECT_EQ(Sign::HexColor(c.color), c.text);

    Root* root = MakeRoot();
    MultiBlock* item = Place(*root, ItemType::Sign);
    auto* sign = DeviceOf<Sign>(*item);
    int updates = 0;
    Subscription sub = EventBus::AddListener("SignUpdate", [&](const EventArgs&) { ++updates; });
    SignAPI api(*sign);
    api.SetText("Hi");
    api.SetBackgroundColor(Color::blue);
    EXPECT_EQ(sign->TextUI->text, "Hi");
    EXPECT_EQ(sign->BackgroundRenderer->sharedMaterial()->color(), Color::blue);
    EXPECT_EQ(updates, 0) << "mod writes are not sent";
    EXPECT_EQ(api.Text(), "Hi");

    GameObject* window = GameObject::Create("SignPopup");
    window->SetActive(false);
    auto* popup = window->AddComponent<SignSetupPopup>();
    popup->Text = GameObject::Create("Input", window->transform())->AddComponent<InputField>();
    popup->TheText = GameObject::Create("TheText", window->transform())->AddComponent<Image>();
    popup->TextBackground = GameObject::Create("Back", window->transform())->AddComponent<Image>();
    GameObject* pickerGo = GameObject::Create("Picker");
    popup->Picker = pickerGo->AddComponent<ColorPicker>();
    std::vector<SignUpdateArgs> sent;
    Subscription sentSub = EventBus::AddListener("SignUpdate", [&](const EventArgs& a) {
        if (const auto* s = a.As<SignUpdateArgs>()) sent.push_back(*s);
    });
    popup->ShowPopup(*sign);
    EXPECT_EQ(popup->Text->text(), "Hi");
    EXPECT_TRUE(sent.empty());
    // The button decides which colour the next pick changes. The pick goes to TextColor, while the
    // same update still carries the blue background set through the API.
    popup->OnTextColorButton();
    popup->Picker->Pick({1, 0.5f, 0, 1});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].TextColor, "#FF8000");
    EXPECT_EQ(sent[0].BackgroundColor, "#0000FF");
    EXPECT_EQ(sent[0].MultiblockGuid, item->GUID.ToString());
    EXPECT_EQ(sign->TextUI->color, Color(1, 0.5f, 0, 1));
    popup->Text->SetText("Bye");
    // The end of editing is signalled by hand. Reading sent.back() leaves open how many updates
    // SetText and this call send between them; the newest must hold the new text.
    popup->OnEditEnd("Bye");
    EXPECT_EQ(sent.back().Text, "Bye");
}

TEST_F(ShieldSign, SpeechSpeaksOnRisingEdgesWithItsVoice) {
    // The engine is set through a static function and so outlives the block; the test puts in a
    // recording one before anything speaks and takes it out at the end.
    auto fake = std::make_shared<RecordingSpeechEngine>();
    SpeechSynthesizer::SetEngine(fake);
    Root* root = MakeRoot();
    MultiBlock* item = Place(*root, ItemType::SpeechBlock);
    auto* block = DeviceOf<SpeechBlock>(*item);
    block->Text = "hello there";
    block->SignalReceiver->InvokeSignalReceived(true, Guid::NewGuid());
    // The block is already on when this second signal arrives, so there is no rising edge and no
    // second request, even though the sender is a different one.
    block->SignalReceiver->InvokeSignalReceived(true, Guid::NewGuid());
    // Rendering has to finish, and a frame has to pass, before the clip is looked at.
    block->Speech->WaitForRender();
    Steps(1);
    // Switching off makes the later SetIsOn(true) a rising edge again; without it the second
    // request would never come.
    block->SetIsOn(false);
    EXPECT_EQ(fake->requests().size(), 1u) << "two ons speak once, off is silent";
    EXPECT_NE(block->Speech->lastClip(), nullptr);

    GameObject* window = GameObject::Create("SpeechPopup");
    window->SetActive(false);
    auto* popup = window->AddComponent<SpeechSetupPopup>();
    popup->BaseFrequencySlider = MakeSlider(*window, 60, 400);
    popup->BaseFrequencyValue = MakeText(*window);
    popup->Text = GameObject::Create("Input", window->transform())->AddComponent<InputField>();
    popup->VoiceDropDown = GameObject::Create("Voice", window->transform())->AddComponent<Dropdown>();
    popup->VoiceDropDown->AddOptions({"Natural", "Whisper", "Whisper 2"});
    std::vector<SpeechSetupEventArgs> sent;
    Subscription sub = EventBus::AddListener("SpeechBlockUpdate", [&](const EventArgs& a) {
        if (const auto* s = a.As<SpeechSetupEventArgs>()) sent.push_back(*s);
    });
    popup->ShowPopup(*block);
    EXPECT_EQ(popup->BaseFrequencyValue->text(), "220 Hz");
    EXPECT_TRUE(sent.empty());
    // As with the shield, the stored value loses its fraction, 180.6 to 180, while the text keeps
    // it. The synthesizer gets the new frequency at once, not at the next utterance.
    popup->BaseFrequencySlider->SetValue(180.6f);
    EXPECT_EQ(popup->BaseFrequencyValue->text(), "180.6 Hz");
    EXPECT_EQ(block->BaseFrequency, 180);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].BaseFrequency, 180);
    EXPECT_EQ(block->Speech->BaseFrequency, 180);
    // The option's index is what the block stores and saves, here 2, and it also selects the
    // whisper voicing.
    popup->VoiceDropDown->SetValue(2);
    EXPECT_EQ(block->Voice, 2);
    EXPECT_EQ(block->Speech->Voicing, SpeechSynthesizer::VoicingSource::Whisper);
    block->SetIsOn(true);
    block->Speech->WaitForRender();
    Steps(1);
    ASSERT_EQ(fake->requests().size(), 2u);
    EXPECT_TRUE(fake->requests()[1].whisper);
    EXPECT_EQ(fake->requests()[1].baseFrequency, 180);
    EXPECT_EQ(item->GetExtraJson(), R"({"Text":"hello there","BaseFrequency":180,"Voice":2})");
    SpeechSynthesizer::SetEngine(nullptr);
}

// Root mean square of the samples, a measure of loudness: 0.6 and -0.8 give sqrt((0.36 + 0.64) /
// 2), about 0.71. An empty clip counts as silence, which also avoids dividing by zero.
float Rms(const AudioClip& clip) {
    double sum = 0;
    for (float s : clip.data()) sum += double(s) * s;
    return clip.data().empty() ? 0.0f : float(std::sqrt(sum / double(clip.data().size())));
}

TEST(Speech, EspeakRendersAudibleSpeechAsPlainText) {
    EspeakSpeechEngine engine;
    auto shortClip = engine.Render("Hello", 220, false);
    auto longClip = engine.Render("Hello, this is a much longer sentence to say.", 220, false);
    auto whisper = engine.Render("Hello", 220, true);
    // This has to come before any clip is dereferenced. Once one clip exists the engine works, so
    // a missing one further down is a failure and no reason to skip.
    if (!shortClip) GTEST_SKIP() << "built without espeak-ng";
    ASSERT_TRUE(longClip && whisper);
    EXPECT_GT(Rms(*shortClip), 0.005f);
    EXPECT_GT(longClip->length(), shortClip->length() * 2);
    EXPECT_GT(Rms(*whisper), 0.0005f);
    // Markup and phoneme brackets are read as text, never interpreted.
    auto tagged = engine.Render("<speak><break time=\"10s\"/></speak>[[h@l'oU]]", 220, false);
    ASSERT_TRUE(tagged);
    EXPECT_LT(tagged->length(), 8.0f) << "a markup pause would be 10 s";
    // The length 6 is given because the text holds a zero byte, at which a plain C string would
    // end. The literal is split after \x07, since the c would otherwise be read as another hex
    // digit. The zero and the control byte are dropped, the newline stays.
    EXPECT_EQ(EspeakSpeechEngine::PlainText(std::string("a\0b\x07" "c\n", 6)), "abc\n");
    EXPECT_LT(EspeakSpeechEngine::PitchFor(100), EspeakSpeechEngine::PitchFor(220));
    EXPECT_LT(EspeakSpeechEngine::PitchFor(220), EspeakSpeechEngine::PitchFor(300));
}

}  // namespace
