#pragma once
#include <string>

#include "engine/ui/InputContentType.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

// A one-line text entry. Typed text is appended, checked character by character against
// contentType and cut at characterLimit (code points; 0 = no limit). onValueChanged runs on every
// change of text, typed or set by code (SetTextWithoutNotify does not notify); onEndEdit when
// editing ends (Enter, or focus moving to something else) with the final text. Hiding the field
// ends the edit without onEndEdit.
class InputField final : public Selectable {
public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Text set by code is not checked against contentType, only cut at the limit.
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

    // Shown greyed while the text is empty.
    const std::string& placeholder() const { return placeholder_; }
    void SetPlaceholder(std::string text) { placeholder_ = std::move(text); }
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    InputContentType contentType() const { return contentType_; }
    void SetContentType(InputContentType type) { contentType_ = type; }
    bool readOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }

    bool isFocused() const { return focused_; }
    // What the front end draws: the text, masked for passwords, or empty (placeholder shows).
    std::string displayText() const;

    // Editing, as the event system calls it (UiEvents::Type/Backspace/Submit wrap these with the
    // interactable check). Each returns whether the text changed.
    bool AppendTyped(std::string_view utf8);
    bool DeleteLastCharacter();

    void OnDisable() override;

private:
    friend class UiEvents;
    void Set(std::string text, bool notify);
    void EndEdit();

    std::string text_;
    std::string placeholder_;
    int characterLimit_ = 0;
    InputContentType contentType_ = InputContentType::Standard;
    bool readOnly_ = false;
    bool focused_ = false;
};
