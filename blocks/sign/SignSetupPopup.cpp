/*
 * Edits one sign through a text field and a shared colour picker. Each finished edit or picked
 * colour is stored in the sign's field first, then SendUpdate applies it and raises "SignUpdate".
 * The edit subscription lasts from OnEnable to OnDisable, while the picker holds a callback into
 * this window until it is closed or opened again.
 */
#include "blocks/sign/SignSetupPopup.h"

#include "blocks/detail/SliderPopupKeys.h"
#include "blocks/sign/ColorPicker.h"
#include "blocks/sign/Sign.h"
#include "core/EventBus.h"
#include "core/events/SignUpdateArgs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

void SignSetupPopup::OnEnable() {
    if (InputField* field = Text.get()) editSub_ = field->onEndEdit.Subscribe([this](const std::string& t) { OnEditEnd(t); });
}

void SignSetupPopup::OnDisable() { editSub_.Reset(); }

void SignSetupPopup::ShowPopup(::Sign& sign) {
    sign_ = &sign;
    if (InputField* field = Text.get()) field->SetTextWithoutNotify(sign.Text);
    if (Image* back = TextBackground.get()) back->SetColor(sign.BackgroundColor);
    if (Graphic* g = TheText.get()) g->SetColor(sign.TextColor);
    if (Graphic* g = Placeholder.get()) g->SetColor(sign.TextColor);
    gameObject()->SetActive(true);
    if (GameObject* back = DarkBack.get()) back->SetActive(true);
}

void SignSetupPopup::OnEditEnd(const std::string& text) {
    ::Sign* sign = sign_.get();
    if (!sign) return;
    sign->Text = text;
    SendUpdate();
}

void SignSetupPopup::OnTextColorButton() {
    ColorPicker* picker = Picker.get();
    if (!picker) return;
    const Color start = TheText ? TheText->color() : Color::black;
    // Runs for each colour picked, not once at the end, so each pick repaints the window, changes
    // the sign and raises an event. With the sign gone the window is still repainted, but nothing
    // is sent.
    picker->Open(start, [this](const Color& c) {
        if (Graphic* g = Placeholder.get()) g->SetColor(c);
        if (Graphic* g = TheText.get()) g->SetColor(c);
        if (::Sign* sign = sign_.get()) {
            sign->TextColor = c;
            SendUpdate();
        }
    }, true, false);
}

void SignSetupPopup::OnBackgroundColorButton() {
    ColorPicker* picker = Picker.get();
    if (!picker) return;
    const Color start = TheText ? TheText->color() : Color::black;
    picker->Open(start, [this](const Color& c) {
        if (Image* back = TextBackground.get()) back->SetColor(c);
        if (::Sign* sign = sign_.get()) {
            sign->BackgroundColor = c;
            SendUpdate();
        }
    }, true, false);
}

void SignSetupPopup::SendUpdate() {
    ::Sign* sign = sign_.get();
    if (!sign) return;
    // Applied before the event is raised, so the sign already shows the new values and its old
    // hash is gone when listeners run.
    sign->Apply();
    SignUpdateArgs args;
    args.MultiblockGuid = detail::ItemGuidText(*sign);
    args.Text = sign->Text;
    // Colours travel as "#RRGGBB" text, so an alpha chosen in the picker stays on this sign and is
    // not part of the event.
    args.TextColor = Sign::HexColor(sign->TextColor);
    args.BackgroundColor = Sign::HexColor(sign->BackgroundColor);
    EventBus::DispatchEvent("SignUpdate", args);
}

void SignSetupPopup::Close() {
    // The picker's callback captures this window, so the picker is closed with it; otherwise a
    // later pick would still write to the sign.
    if (ColorPicker* picker = Picker.get()) picker->Close();
    if (GameObject* back = DarkBack.get()) back->SetActive(false);
    gameObject()->SetActive(false);
}
