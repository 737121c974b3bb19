/*
 * Types into input fields and checks the text that remains, the events raised and where the focus
 * goes. Text arrives through a named field, through whichever field has focus, or through the
 * injected keyboard, and passes the field's filter and limit before a change is reported. Ending
 * an edit is a separate event, raised on submit or when a press elsewhere takes the focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/InputField.h"

namespace {

TEST(InputField, ContentTypesFilterWhatIsTyped) {
    UiTestScene scene;
    auto* f = scene.Widget<InputField>("Field", Rect(0, 0, 200, 30));
    struct Case {
        InputContentType type;
        const char* typed;
        const char* want;
        const char* why;
    };
    const Case cases[] = {
        {InputContentType::Standard, "Hello, world!", "Hello, world!", "anything printable"},
        {InputContentType::Standard, "a\tb\nc", "abc", "control characters never enter a one-line field"},
        {InputContentType::IntegerNumber, "-12-3a4", "-1234", "minus only first, digits only"},
        {InputContentType::DecimalNumber, "-1.5.2", "-1.52", "one decimal point"},
        {InputContentType::Alphanumeric, "ab_1 2-c", "ab12c", "letters and digits only"},
        {InputContentType::Name, "jOHN  o'neil", "John O'neil", "words capitalised, no double spaces"},
        {InputContentType::EmailAddress, "a@@b..c@d", "a@b.cd", "one @, no doubled dot"},
        {InputContentType::EmailAddress, ".x", "x", "no leading dot"},
        {InputContentType::Password, "s3cret!", "s3cret!", "kept as typed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // One field serves all the cases, so it is emptied first; leftover text would change rules
        // that depend on position, such as the leading minus.
        f->SetText("");
        f->SetContentType(c.type);
        ASSERT_TRUE(UiEvents::Type(f, c.typed));
        EXPECT_EQ(f->text(), c.want);
    }
    // Relies on the password case being the last row: its seven characters show as seven stars
    // while text() keeps the real ones. Add new cases above it.
    EXPECT_EQ(f->displayText(), "*******");
}

TEST(InputField, CharacterLimitCountsCharactersNotBytes) {
    UiTestScene scene;
    auto* f = scene.Widget<InputField>("Name", Rect(0, 0, 200, 30));
    f->SetCharacterLimit(3);
    // Each of these four letters takes two bytes in UTF-8, so the limit of 3 keeps six bytes and
    // drops the last letter whole.
    ASSERT_TRUE(UiEvents::Type(f, "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"));  // äöüß
    EXPECT_EQ(f->text(), "\xC3\xA4\xC3\xB6\xC3\xBC");
    ASSERT_TRUE(UiEvents::Backspace(f));
    EXPECT_EQ(f->text(), "\xC3\xA4\xC3\xB6") << "backspace removes a whole character";
    f->SetText("abcdef");
    EXPECT_EQ(f->text(), "abc") << "text set by code is cut at the limit too";
    f->SetText("");
    // After the replacement the text has three characters and just fits the limit. The y may
    // follow the escape directly because it is no hex digit; a letter from a to f would be read as
    // part of it.
    ASSERT_TRUE(UiEvents::Type(f, "x\xFFy"));
    EXPECT_EQ(f->text(), "x\xEF\xBF\xBDy") << "a broken byte becomes U+FFFD, not lost text";
}

TEST(InputField, NotifiesChangesAndEndsEditOnSubmitOrFocusLoss) {
    UiTestScene scene;
    auto* f = scene.Widget<InputField>("Chat", Rect(0, 0, 200, 30));
    std::vector<std::string> changed, ended;
    f->onValueChanged.AddListener([&](const std::string& t) { changed.push_back(t); });
    f->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

    ASSERT_TRUE(UiEvents::Type(f, "hi"));
    EXPECT_TRUE(f->isFocused());
    ASSERT_TRUE(UiEvents::Submit(f));
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(changed, (std::vector<std::string>{"hi"})) << "one change per typed chunk";
    EXPECT_EQ(ended, (std::vector<std::string>{"hi"}));

    // Click into the field, type, click elsewhere.
    UiEvents::PointerDownAt({10, 10});
    UiEvents::PointerUpAt({10, 10});
    EXPECT_EQ(UiEvents::focusedField(), f);
    UiEvents::TypeText("!");
    // The press alone moves the focus and ends the edit; no release is needed.
    UiEvents::PointerDownAt({500, 500});
    EXPECT_EQ(ended.back(), "hi!") << "focus moved away: the edit ended";
    EXPECT_EQ(UiEvents::focusedField(), nullptr);
    UiEvents::TypeText("lost");
    EXPECT_EQ(f->text(), "hi!") << "typing without focus goes nowhere";

    f->SetTextWithoutNotify("quiet");
    // Still the last entry, so neither the unfocused typing nor the quiet set was reported.
    EXPECT_EQ(changed.back(), "hi!");
    f->SetReadOnly(true);
    // Type still returns true on a read-only field, so its result does not tell whether the text
    // changed.
    ASSERT_TRUE(UiEvents::Type(f, "x"));
    EXPECT_EQ(f->text(), "quiet") << "read-only fields take no typing";
}

TEST(InputField, EngineKeyboardReachesTheFocusedField) {
    UiTestScene scene;
    CallbackToken ui = UiEvents::Install();
    auto* f = scene.Widget<InputField>("Nick", Rect(0, 0, 200, 30));
    std::vector<std::string> ended;
    f->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    ASSERT_TRUE(UiEvents::Focus(f));
    InputInjector::Text("abc");
    // Text, Backspace and Return each get a step of their own, so "abc" is in the field before a
    // character is removed and "ab" is final before Return submits it.
    Engine::Step(0.02f);
    InputInjector::KeyDown(KeyCode::Backspace);
    Engine::Step(0.02f);
    InputInjector::KeyUp(KeyCode::Backspace);
    InputInjector::KeyDown(KeyCode::Return);
    Engine::Step(0.02f);
    EXPECT_EQ(f->text(), "ab");
    EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));
}

TEST(InputField, HidingTheFieldDropsTheFocusQuietly) {
    int ends = 0;  // outlives the scene: teardown must not reach it either way
    UiTestScene scene;
    auto* f = scene.Widget<InputField>("Search", Rect(0, 0, 200, 30));
    f->onEndEdit.AddListener([&](const std::string&) { ++ends; });
    ASSERT_TRUE(UiEvents::Type(f, "q"));
    f->gameObject()->SetActive(false);
    EXPECT_EQ(UiEvents::focusedField(), nullptr);
    UiEvents::TypeText("more");
    EXPECT_EQ(f->text(), "q");
    EXPECT_EQ(ends, 0) << "no end-edit from a disable: it also runs while scenes are torn down";
}

}  // namespace
