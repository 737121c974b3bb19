#pragma once

#include <string>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class ColorPicker;
class Graphic;
class Image;
class InputField;
class Sign;

// The sign's window: its text, and two colour buttons that open the colour picker.
class SignSetupPopup final : public Behaviour {
public:
    Ref<InputField> Text;
    Ref<Image> TextBackground;  // the input's background image: shows the background colour
    Ref<Graphic> TheText;
    Ref<Graphic> Placeholder;
    Ref<GameObject> DarkBack;
    Ref<ColorPicker> Picker;

    // Fills the controls from the sign; writes and raises nothing.
    void ShowPopup(::Sign& sign);
    void OnEditEnd(const std::string& text);
    void OnTextColorButton();
    void OnBackgroundColorButton();
    void Close();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Apply on the sign, then "SignUpdate".
    void SendUpdate();
    Ref<::Sign> sign_;
    Subscription editSub_;
};
