/*
 * Checks that several spellings of a GUID parse to one value, that near misses are refused, and
 * that generated values are distinct and survive a trip through text. Parsing returns an optional,
 * so a refusal is an empty result and not an exception.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/util/Guid.h"

TEST(Guid, TextFormsParseToTheSameValue) {
    const std::string canonical = "0f8fad5b-d9cb-469f-a165-70867728950e";
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"0f8fad5b-d9cb-469f-a165-70867728950e", "canonical form"},
        {"0F8FAD5B-D9CB-469F-A165-70867728950E", "upper case"},
        {"0f8fad5bd9cb469fa16570867728950e", "32 digits, no hyphens"},
        {"{0f8fad5b-d9cb-469f-a165-70867728950e}", "braces"},
        {"(0f8fad5b-d9cb-469f-a165-70867728950e)", "parentheses"},
        {"  0f8fad5b-d9cb-469f-a165-70867728950e ", "surrounding blanks"},
    };
    // Comparing the printed form shows that case, brackets and blanks are dropped on parsing and
    // do not survive into the value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto g = Guid::Parse(c.text);
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(g->ToString(), canonical);
    }
}

TEST(Guid, RejectsMalformedText) {
    // Several entries have a plausible length, 36 or 32 characters, so a length check alone would
    // let them pass. The literal with the high byte is split in two because a hex escape would
    // otherwise swallow the following "e".
    const char* bad[] = {
        "",
        "not a guid",
        "0f8fad5b-d9cb-469f-a165-70867728950",     // one digit short
        "0f8fad5b-d9cb-469f-a165-70867728950e0",   // one digit long
        "0f8fad5bxd9cb-469f-a165-70867728950e",    // wrong separator
        "{0f8fad5b-d9cb-469f-a165-70867728950e)",  // mismatched brackets
        "0g8fad5b-d9cb-469f-a165-70867728950e",    // not hexadecimal
        "0f8fad5b-d9cb-469f-a165-70867728950g",    // not hexadecimal in the last digit
        "0f8fad5b-d9cb-469f-a165-7086772895" "\xe9" "e",  // a byte above 127
        "0f8fad5b-d9cb-469f-a16570867728950e-",    // hyphen out of place, right length
        "0f8fad5b-d9cb469fa16570867728950",        // hyphen among 32 digits
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Guid::Parse(text).has_value());
    }
}

TEST(Guid, EmptyAndRandom) {
    EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid().IsEmpty());
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const Guid g = Guid::NewGuid();
        EXPECT_FALSE(g.IsEmpty());
        const std::string text = g.ToString();
        // Index 14 is the first digit of the third group: 8 digits, a hyphen, 4 digits and a
        // hyphen come before it.
        EXPECT_EQ(text[14], '4') << "version 4";
        // insert reports false in second for a value already present, so a repeat among the 200
        // fails here.
        EXPECT_TRUE(seen.insert(text).second);
        EXPECT_EQ(Guid::Parse(text), g);
    }
}
