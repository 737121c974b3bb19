/*
 * Checks how marked-up text is split into styled runs, what is left once the tags are stripped,
 * and how colour names and hex codes are read. A tag that cannot be understood remains visible as
 * text and starts no new run.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace {

TEST(RichText, SplitsStyledRunsAndKeepsUnknownTagsLiteral) {
    struct Case {
        const char* in;
        const char* visible;
        size_t runs;
        const char* why;
    };
    const Case cases[] = {
        {"plain", "plain", 1, "no tags: one run"},
        {"a <b>bold</b> c", "a bold c", 3, "bold run in the middle"},
        {"<color=#ff0000>red</color>", "red", 1, "hex colour"},
        {"<color=red>r</color><color=#00ff0080>g</color>", "rg", 2, "named and RGBA colours"},
        {"<b><i>x</i></b>", "x", 1, "nested tags make one run"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2", 1, "comparison signs are text"},
        {"<u>under</u>", "<u>under</u>", 1, "unknown tag stays literal"},
        {"</b>x", "</b>x", 1, "a closing tag that closes nothing stays literal"},
        {"<color=nope>x</color>", "<color=nope>x</color>", 1, "bad colour: both tags literal"},
        {"<size=20>big</size>", "big", 1, "size tag"},
        {"<size=-3>x</size>", "<size=-3>x</size>", 1, "negative size is not a tag"},
        {"<b>unclosed", "unclosed", 1, "an unclosed tag styles to the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(RichText::Strip(c.in), c.visible);
        // Strip and Parse get the same input and have to agree on what counts as a tag. Runs
        // without text are not counted: the nested case yields 1.
        EXPECT_EQ(RichText::Parse(c.in, Color::white, 14.0f).size(), c.runs);
    }
}

TEST(RichText, RunsCarryTheirStyle) {
    const auto runs = RichText::Parse("a<b>b<color=#0000ff>c</color></b><size=30>d</size>", Color::black, 14.0f);
    // Must stop the test on failure, as the lines below index up to runs[3].
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[0].color, Color::black);
    EXPECT_TRUE(runs[1].bold);
    // The third run, "c", keeps the bold of the enclosing tag and adds its own colour.
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[2].color, Color::blue);
    EXPECT_FALSE(runs[3].bold);
    EXPECT_EQ(runs[3].color, Color::black) << "the colour tag was closed";
    EXPECT_EQ(runs[3].size, 30.0f);
}

TEST(RichText, ParsesColours) {
    EXPECT_EQ(*RichText::ParseColor("#00FF00"), Color::green);
    // The optional last pair is alpha: hex 80 is 128, out of 255.
    EXPECT_EQ(RichText::ParseColor("#00ff0080")->a, 128.0f / 255.0f);
    EXPECT_FALSE(RichText::ParseColor("#12345"));
    EXPECT_FALSE(RichText::ParseColor("#gg0000"));
    EXPECT_FALSE(RichText::ParseColor("Red")) << "names are lower case";
}

}  // namespace
