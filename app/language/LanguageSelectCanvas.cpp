/*
 * Builds the language picker, binds its buttons and applies a pick. One table drives both building
 * and binding, which keeps a language, its button field and its caption together. A click carries
 * the language's engine name to OnLanguageSelect, which stores the language, moves the outline and
 * then tells the rest of the program.
 */
#include "app/language/LanguageSelectCanvas.h"

#include "app/services/LanguageSettings.h"
#include "core/EventBus.h"
#include "engine/platform/Debug.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Outline.h"
#include "engine/ui/UiLayout.h"

namespace {

// Each language's button shows the language in its own words.
struct Entry {
    SystemLanguage language;
    // A pointer to member, through which the loops in Build and Awake reach each language's button
    // field.
    Ref<GameObject> LanguageSelectCanvas::*field;
    const char* caption;
};
constexpr Entry kEntries[] = {
    {SystemLanguage::English, &LanguageSelectCanvas::EnglishButton, "English"},
    {SystemLanguage::Russian, &LanguageSelectCanvas::RussianButton, "Русский"},
    {SystemLanguage::Romanian, &LanguageSelectCanvas::RomanianButton, "Română"},
    {SystemLanguage::Polish, &LanguageSelectCanvas::PolishButton, "Polski"},
    {SystemLanguage::German, &LanguageSelectCanvas::GermanButton, "Deutsch"},
    {SystemLanguage::Norwegian, &LanguageSelectCanvas::NorwegianButton, "Norsk"},
    {SystemLanguage::Ukrainian, &LanguageSelectCanvas::UkrainianButton, "Українська"},
    {SystemLanguage::Portuguese, &LanguageSelectCanvas::PortugueseButton, "Português"},
    {SystemLanguage::French, &LanguageSelectCanvas::FrenchButton, "Français"},
};
// Stops compilation when a language is added on one side only. It compares the counts, not which
// languages they are.
static_assert(std::size(kEntries) == LanguageSettings::SupportedLanguages.size());

const Color kPanel(0.07f, 0.09f, 0.12f, 0.92f);
const Color kControl(0.2f, 0.45f, 0.75f, 1);
const Color kSelected(1, 0.8f, 0.1f, 1);

}  // namespace

LanguageSelectCanvas* LanguageSelectCanvas::Build(Transform* parent) {
    constexpr float kWidth = 220, kHeight = 40, kGap = 8;
    // Nine buttons of 40 with gaps of 8 between and around them: 9 * 48 + 8 = 440.
    const float panelHeight = float(std::size(kEntries)) * (kHeight + kGap) + kGap;
    GameObject* panel = UiLayout::Box(parent, "LanguageSelectCanvas", {0.5f, 0.5f}, {0, 0},
                                      {kWidth + 2 * kGap, panelHeight}, kPanel);
    // The panel is inactive while it is filled, and Build returns it that way. Awake has to run
    // after the button fields are set below; with empty fields it would bind no clicks.
    panel->SetActive(false);
    float y = -kGap;
    for (const Entry& e : kEntries) {
        const std::string name = std::string(SystemLanguageName(e.language)) + "Button";
        Button* button = UiLayout::MakeButton(panel->transform(), name, "Label", e.caption, {0.5f, 1}, {0, y},
                                              {kWidth, kHeight}, kControl);
        Outline* outline = button->gameObject()->AddComponent<Outline>();
        outline->effectColor = kSelected;
        outline->effectDistance = Vector2(3, -3);
        outline->SetEnabled(false);
        // Offsets from the top run -8, -56, -104 and so on down to -392.
        y -= kHeight + kGap;
    }
    auto* canvas = panel->AddComponent<LanguageSelectCanvas>();
    for (const Entry& e : kEntries) {
        // Must be formed exactly as in the loop above, since Find looks up the buttons made there.
        const std::string name = std::string(SystemLanguageName(e.language)) + "Button";
        canvas->*e.field = Ref<GameObject>(panel->transform()->Find(name)->gameObject());
    }
    return canvas;
}

void LanguageSelectCanvas::Awake() {
    ButtonsByLanguage.clear();
    clicks_.clear();
    for (const Entry& e : kEntries) {
        GameObject* go = (this->*e.field).get();
        if (!go) continue;
        ButtonsByLanguage[static_cast<int>(e.language)] = Ref<GameObject>(go);
        if (Button* button = go->GetComponent<Button>()) {
            const std::string_view name = SystemLanguageName(e.language);
            // The callback asks the Ref for the picker at each click and does nothing when it is
            // gone. The name is only a view, so the text behind SystemLanguageName has to outlive
            // the registration.
            Ref<LanguageSelectCanvas> self(this);
            clicks_.push_back(button->onClick.Subscribe([self, name] {
                if (LanguageSelectCanvas* canvas = self.get()) canvas->OnLanguageSelect(name);
            }));
        }
    }
}

void LanguageSelectCanvas::RefreshSelection() {
    const int current = LanguageSettings::GetCurrentLanguage();
    // The loop also switches the other outlines off, so the previous pick loses its mark. A stored
    // language without a button leaves none outlined.
    for (const auto& [language, button] : ButtonsByLanguage)
        if (GameObject* go = button.get())
            if (Outline* outline = go->GetComponent<Outline>()) outline->SetEnabled(language == current);
}

void LanguageSelectCanvas::OnLanguageSelect(std::string_view name) {
    SystemLanguage language{};
    if (!TryParseSystemLanguage(name, language)) {
        Debug::LogError("no language named \"" + std::string(name) + "\"");
        return;
    }
    LanguageSettings::SetLanguage(language);
    RefreshSelection();
    // Sent last, because a listener such as the flag button reads the language from
    // LanguageSettings when called and would otherwise get the old one.
    EventBus::DispatchEvent("OnLanguageChanged");
}
