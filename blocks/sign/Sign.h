#pragma once

#include <string>

#include "core/IExtraSettings.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MeshRenderer;
class TextMesh;

// A board showing a line of text in TextColor on BackgroundColor.
class Sign final : public Behaviour, public IExtraSettings {
public:
    Ref<TextMesh> TextUI;
    Ref<MeshRenderer> BackgroundRenderer;
    Color TextColor = Color::black;
    Color BackgroundColor = Color::white;
    std::string Text = "Text";

    // Shows the fields and clears the item's hash.
    void Apply();
    void Init();
    bool initialized() const { return initialized_; }

    // "#RRGGBB": each channel x 255 to the nearest integer (halves to even), clamped; no alpha.
    static std::string HexColor(const Color& color);

    // {"TextColor":..,"BackgroundColor":..,"Text":..}
    std::string GetExtraJson() const override;

    void Awake() override;

private:
    bool initialized_ = false;
};

// What a mod script sees of a sign: writes apply at once and are not sent to peers.
class SignAPI {
public:
    explicit SignAPI(Sign& sign) : sign_(&sign) {}

    std::string Text() const;
    void SetText(std::string text);
    Color TextColor() const;
    void SetTextColor(const Color& color);
    Color BackgroundColor() const;
    void SetBackgroundColor(const Color& color);

private:
    Ref<Sign> sign_;
};
