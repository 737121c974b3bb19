/*
 * Checks the language choice from storage up to the widgets that show it. A pick passes through
 * LanguageSettings into PlayerPrefs and Localization, after which the picker canvas announces
 * OnLanguageChanged, and the flag button redraws on that event. The first two tests cover the
 * settings alone; the Picker tests build the canvas and count its announcements. The flag button's
 * sprite lookup is a static hook, so the test that sets it also clears it.
 */
#include <memory>

#include "app/language/LanguageButton.h"
#include "app/language/LanguageSelectCanvas.h"
#include "app/services/LanguageSettings.h"
#include "core/EventBus.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "tests/app/services/ServicesFixture.h"

namespace {

using Languages = ServicesFixture;

TEST_F(Languages, OnlySupportedLanguagesAreStored) {
    Localization::SetLanguage("English");
    LanguageSettings::SetLanguage(34);  // Spanish
    // Refusing 34 leaves both keys absent and the active language unchanged, and reading the
    // current language falls back to 10.
    EXPECT_FALSE(PlayerPrefs::HasKey("languageset"));
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrentLanguage"));
    EXPECT_EQ(Localization::GetLanguage(), "English");
    EXPECT_EQ(LanguageSettings::GetCurrentLanguage(), 10) << "English while none is stored";

    LanguageSettings::SetLanguage(SystemLanguage::Ukrainian);
    EXPECT_EQ(PlayerPrefs::GetInt("languageset", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLanguage", 0), 38);
    EXPECT_EQ(Localization::GetLanguage(), "Ukrainian");
    EXPECT_TRUE(Logged("setcurlan Ukrainian"));
}

TEST(LanguageCodes, ByNumberWithTheTablesOwnForms) {
    struct Case {
        int number;
        const char* want;
        const char* why;
    };
    // Numbers 0 to 39 index the table, so 39 still gives its own code, while 40, 42 and -1 fall
    // outside it and give EN.
    const Case cases[] = {
        {28, "BR", "Portuguese"},       {38, "UA", "Ukrainian"},   {17, "IW", "Hebrew"},
        {3, "BY", "Belarusian"},        {31, "SH", "SerboCroatian"}, {20, "IN", "Indonesian"},
        {39, "VI", "the last of the table"}, {40, "EN", "Chinese variants"}, {42, "EN", "Unknown"},
        {-1, "EN", "a stored number below the table"}, {0, "AF", "the first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(LanguageSettings::GetLanguageCode(c.number), c.want);
    }
}

class Picker : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        canvas = LanguageSelectCanvas::Build(root->transform());
        changed = EventBus::AddListener("OnLanguageChanged", [this](const EventArgs&) { ++changes; });
    }
    // Passing true takes in inactive children too, and the enabled check then picks the lit
    // outlines. Comparing the whole list with one name fails both when no outline is lit and when
    // an old one stays lit.
    std::vector<std::string> Outlined() const {
        std::vector<std::string> out;
        for (Outline* o : canvas->gameObject()->GetComponentsInChildren<Outline>(true))
            if (o->enabled()) out.push_back(o->gameObject()->name());
        return out;
    }
    Button* ButtonOf(const char* name) const {
        return canvas->transform()->Find(name)->gameObject()->GetComponent<Button>();
    }

    LanguageSelectCanvas* canvas = nullptr;
    Subscription changed;
    int changes = 0;
};

TEST_F(Picker, TheOutlineFollowsThePickAndEachPickIsAnnounced) {
    // The number is stored before the canvas is activated because the outline is set on enable: 29
    // lights RomanianButton.
    PlayerPrefs::SetInt("CurrentLanguage", 29);
    canvas->gameObject()->SetActive(true);
    EXPECT_EQ(canvas->ButtonsByLanguage.size(), 9u);
    EXPECT_EQ(Outlined(), std::vector<std::string>{"RomanianButton"}) << "the stored language on enable";

    ASSERT_TRUE(UiEvents::Click(ButtonOf("PolishButton")));
    EXPECT_EQ(Outlined(), std::vector<std::string>{"PolishButton"});
    EXPECT_EQ(LanguageSettings::GetCurrentLanguage(), 27);
    EXPECT_EQ(Localization::GetLanguage(), "Polish");
    EXPECT_EQ(changes, 1);

    canvas->OnEnglishSelect();
    EXPECT_EQ(Outlined(), std::vector<std::string>{"EnglishButton"});
    EXPECT_EQ(changes, 2);

    canvas->OnLanguageSelect("Klingon");
    EXPECT_EQ(LanguageSettings::GetCurrentLanguage(), 10) << "an unknown name stores nothing";
    EXPECT_EQ(changes, 2) << "and announces nothing";
}

TEST_F(Picker, TheFlagButtonShowsTheCodeUntilAPictureExistsAndRefreshesOnAChange) {
    GameObject* go = GameObject::Create("LanguageButton");
    auto* button = go->AddComponent<LanguageButton>();
    button->FlagImage = go->AddComponent<Image>();
    button->CodeLabel = GameObject::Create("Code", go->transform())->AddComponent<Text>();
    auto flag = Sprite::Create(std::make_shared<Texture2D>(4, 4), Rect(0, 0, 4, 4));
    // The hook captures the local flag by reference, so it must be cleared before this test
    // returns. It knows one path: Portuguese finds Flags/BR and gets a picture, while English and
    // Russian get nullptr and show their codes.
    LanguageButton::FindSprite = [&](std::string_view path) { return path == "Flags/BR" ? flag : nullptr; };
    Frames(1);  // Start
    EXPECT_EQ(button->CodeLabel->text(), "EN");
    EXPECT_EQ(button->FlagImage->sprite(), nullptr);

    canvas->gameObject()->SetActive(true);
    canvas->OnLanguageSelect("Russian");
    EXPECT_EQ(button->CodeLabel->text(), "RU") << "refreshed by the picker's announcement";
    canvas->OnLanguageSelect("Portuguese");
    EXPECT_EQ(button->FlagImage->sprite(), flag);
    EXPECT_EQ(button->CodeLabel->text(), "") << "a picture replaces the code";
    LanguageButton::FindSprite = nullptr;

    go->SetActive(false);
    DestroyImmediate(go);
    // If the destroyed button were still subscribed, this announcement would call into a dead
    // object.
    canvas->OnEnglishSelect();  // no listener left behind
}

}  // namespace
