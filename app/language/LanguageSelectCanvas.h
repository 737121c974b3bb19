#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/platform/CallbackToken.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Transform;

// The language picker: one button per supported language, the current one outlined. A pick stores
// the language, outlines it and dispatches "OnLanguageChanged".
class LanguageSelectCanvas final : public Behaviour {
public:
    Ref<GameObject> EnglishButton, RussianButton, RomanianButton, PolishButton, GermanButton, NorwegianButton,
        UkrainianButton, PortugueseButton, FrenchButton;
    // By system-language number.
    std::map<int, Ref<GameObject>> ButtonsByLanguage;

    // The picker's screen under `parent`: a panel "LanguageSelectCanvas" with the nine buttons
    // ("EnglishButton" ...), each with an outline, bound to the handlers.
    static LanguageSelectCanvas* Build(Transform* parent);

    LanguageSelectCanvas() = default;
    // The buttons' click registrations belong to this one picker.
    LanguageSelectCanvas(const LanguageSelectCanvas&) = delete;

    void Awake() override;
    void OnEnable() override { RefreshSelection(); }
    // Outlines exactly the button of the stored language.
    void RefreshSelection();
    void OnEnglishSelect() { OnLanguageSelect("English"); }
    void OnRussianSelect() { OnLanguageSelect("Russian"); }
    // The engine's name of the language ("Polish"); an unknown name changes nothing.
    void OnLanguageSelect(std::string_view name);

private:
    std::vector<CallbackToken> clicks_;
};
