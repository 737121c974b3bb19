/*
 * Edits text as code points rather than bytes, so the limit counts whole characters. Text from
 * code goes through Set, which cuts it, while typed text goes through AppendTyped, which validates
 * it. Listeners run after text_ holds the new value.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/detail/InputValidator.h"
#include "engine/platform/Utf8.h"

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit > 0 ? limit : 0;
    // Shortening the present text counts as a change and notifies.
    if (characterLimit_ > 0 && Utf8::Length(text_) > size_t(characterLimit_)) Set(text_, true);
}

void InputField::Set(std::string text, bool notify) {
    if (characterLimit_ > 0) {
        auto cps = Utf8::Decode(text);
        if (cps.size() > size_t(characterLimit_)) {
            cps.resize(size_t(characterLimit_));
            text = Utf8::Encode(cps);
        }
    }
    // Compared after the cut: with limit 3 and text abc, setting abcd changes nothing and notifies
    // nobody.
    if (text == text_) return;
    text_ = std::move(text);
    if (notify) onValueChanged.Invoke(text_);
}

bool InputField::AppendTyped(std::string_view utf8) {
    if (readOnly_) return false;
    auto cps = Utf8::Decode(text_);
    const size_t before = cps.size();
    for (char32_t c : Utf8::Decode(utf8)) {
        if (characterLimit_ > 0 && cps.size() >= size_t(characterLimit_)) break;
        // Zero means rejected; otherwise the returned character is stored, not the typed one. Each
        // check sees the characters accepted before it.
        if (const char32_t accepted = detail::ValidateInputChar(contentType_, cps, c)) cps.push_back(accepted);
    }
    if (cps.size() == before) return false;
    text_ = Utf8::Encode(cps);
    onValueChanged.Invoke(text_);
    return true;
}

bool InputField::DeleteLastCharacter() {
    if (readOnly_ || text_.empty()) return false;
    text_ = Utf8::DropLastCodePoint(text_);
    onValueChanged.Invoke(text_);
    return true;
}

std::string InputField::displayText() const {
    if (contentType_ != InputContentType::Password) return text_;
    return std::string(Utf8::Length(text_), '*');
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the event, so an EndEdit made from a listener returns at the check above.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
    // Hiding drops the focus quietly: OnDisable also runs while scenes are torn down, when the
    // listeners' owners may already be gone.
    focused_ = false;
}
