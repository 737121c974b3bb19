/*
 * Shows a sign's stored text and colours on its text mesh and board, and wraps the sign for
 * scripts. The fields are the master copy: a writer sets a field and then calls Apply, which
 * refreshes the visuals and drops the item's cached hash. A field changed without Apply stays
 * invisible and leaves the old hash in place.
 */
#include "blocks/sign/Sign.h"

#include <cstdio>

#include "blocks/guns/detail/WeaponRules.h"
#include "core/MultiBlock.h"
#include "core/records/extras/SignExtra.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

void Sign::Awake() {
    if (!initialized_) Init();
}

void Sign::Init() {
    initialized_ = true;
    Apply();
}

void Sign::Apply() {
    if (TextMesh* text = TextUI.get()) {
        text->color = TextColor;
        text->text = Text;
    }
    if (MeshRenderer* board = BackgroundRenderer.get())
        if (auto m = board->material()) m->SetColor(BackgroundColor);
    if (MultiBlock* item = detail::ItemOf(*this)) item->ClearCachedHash();
}

std::string Sign::HexColor(const Color& color) {
    auto channel = [](float v) { return Mathf::Clamp(Mathf::RoundToInt(v * 255.0f), 0, 255); };
    // '#', six hex digits and the closing null fill the 8 bytes exactly. That holds because the
    // clamp keeps each channel to two digits. For example, 0.5 gives 127.5, rounds to 128 and
    // prints as 80.
    char out[8];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return out;
}

std::string Sign::GetExtraJson() const {
    return SignExtra{.TextColor = TextColor, .BackgroundColor = BackgroundColor, .Text = Text}.ToJson();
}

// With the sign reference empty, reads give an empty text or the clear colour, and the setters do
// nothing.
std::string SignAPI::Text() const { return sign_ ? sign_->Text : std::string(); }
Color SignAPI::TextColor() const { return sign_ ? sign_->TextColor : Color::clear; }
Color SignAPI::BackgroundColor() const { return sign_ ? sign_->BackgroundColor : Color::clear; }

void SignAPI::SetText(std::string text) {
    if (Sign* sign = sign_.get()) {
        sign->Text = std::move(text);
        sign->Apply();
    }
}

void SignAPI::SetTextColor(const Color& color) {
    if (Sign* sign = sign_.get()) {
        sign->TextColor = color;
        sign->Apply();
    }
}

void SignAPI::SetBackgroundColor(const Color& color) {
    if (Sign* sign = sign_.get()) {
        sign->BackgroundColor = color;
        sign->Apply();
    }
}
