/*
 * Checks how DesktopOptions::Parse turns a list of arguments into either a filled set of options
 * or a refusal with an error text. One test reads accepted lists and the defaults, the other goes
 * through lists that must be refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/DesktopOptions.h"

namespace {

TEST(DesktopOptions, ReadsEveryOptionInBothForms) {
    std::string error;
    // A value may follow its option as the next argument (--data-dir /tmp/x) or after an equals
    // sign (--frames=30); flags stand alone.
    const auto o = DesktopOptions::Parse(
        {"--data-dir", "/tmp/x", "--headless", "--frames=30", "--screenshot", "a.png", "--touch", "--verbose",
         "--skip-menus"},
        error);
    // Stops the test on a refusal, because the lines below read through the result.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->touch);
    EXPECT_TRUE(o->verbose);
    EXPECT_TRUE(o->skipMenus);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 30);
    EXPECT_EQ(o->screenshotPath, "a.png");
    EXPECT_FALSE(o->help);
    const auto sized = DesktopOptions::Parse({"--window-size", "800x600"}, error);
    ASSERT_TRUE(sized) << error;
    EXPECT_EQ(sized->width, 800);
    EXPECT_EQ(sized->height, 600);
    // Parsed without --headless, as the two together are refused in the test below.
    const auto bench = DesktopOptions::Parse({"--bench-boxes=100"}, error);
    ASSERT_TRUE(bench) << error;
    EXPECT_EQ(bench->benchBoxes, 100);
    const auto online = DesktopOptions::Parse(
        {"--online", "--online-address=127.0.0.1:6000", "--online-upload", "http://h/u", "--ui-script", "s.txt"}, error);
    ASSERT_TRUE(online) << error;
    EXPECT_TRUE(online->online);
    EXPECT_EQ(online->onlineAddress, "127.0.0.1:6000");
    EXPECT_EQ(online->onlineUpload, "http://h/u");
    EXPECT_EQ(online->uiScriptPath, "s.txt");

    // An empty list is valid and leaves each option at its default.
    const auto defaults = DesktopOptions::Parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->frames, -1) << "runs until the window closes";
    EXPECT_FALSE(defaults->headless);
    EXPECT_FALSE(defaults->touch);
    EXPECT_FALSE(defaults->verbose) << "the console shows only warnings and errors";
    EXPECT_FALSE(defaults->skipMenus) << "a run starts in the menus";
}

TEST(DesktopOptions, RefusesBadInputWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* why;
    };
    // 640x480 is refused here while 800x600 is accepted above, so the smallest allowed size lies
    // between them. The last row is refused for its combination: a headless run and a benchmark
    // count are each accepted on their own in the test above.
    const Case cases[] = {
        {{"--frames"}, "a value is missing"},
        {{"--frames", "0"}, "zero frames"},
        {{"--frames", "12x"}, "trailing garbage"},
        {{"--frames", "-3"}, "negative"},
        {{"--screenshot="}, "empty file name"},
        {{"--data-dir", ""}, "empty folder"},
        {{"--headless=yes"}, "a flag with a value"},
        {{"--fullscreen"}, "unknown option"},
        {{"--ui-script"}, "a script without its file"},
        {{"--online=1"}, "a flag with a value"},
        {{"--verbose=1"}, "a flag with a value"},
        {{"--window-size", "800"}, "a size without its height"},
        {{"--window-size", "640x480"}, "smaller than the screens are laid out for"},
        {{"--window-size", "800x-600"}, "negative"},
        {{"--window-size", "99999x600"}, "too large"},
        {{"--headless", "--bench-boxes", "10"}, "the benchmark needs OpenGL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new string for each case, so that a reason left by an earlier refusal cannot satisfy
        // the check that this one gave its own.
        std::string error;
        EXPECT_FALSE(DesktopOptions::Parse(c.args, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
