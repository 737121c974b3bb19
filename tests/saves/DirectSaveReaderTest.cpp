/*
 * Holds the fast reader of level texts to the results of the slower one. ReadLevelDirectOnly gives
 * a record only for texts the direct way can finish, ReadLevelThroughDocument sets the expected
 * outcome, and SaveJson::ReadLevelSave is the public entry that has to match it. The tests feed
 * them texts in the writer's own format, a table of edge cases, and randomly damaged copies of one
 * rich level.
 */
#include "saves/detail/DirectSaveReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "SaveTestData.h"
#include "saves/ExampleSave.h"
#include "saves/SaveJson.h"
#include "saves/StartBlueprint.h"

// A save text is read straight into its records when it is the plain case, and through the bounded
// document otherwise; whichever way it goes, the outcome must be the document's.
namespace {

// The same outcome: the same written record, or the same error.
void ExpectSameOutcome(const SaveReadResult<LevelSave>& got, const SaveReadResult<LevelSave>& want,
                       const std::string& text) {
    // A fatal check leaves only this helper, not the test that called it, so a caller that wants
    // to stop must ask HasFatalFailure. It also guards the reads of value and error below. The
    // message prints the error of whichever side failed.
    ASSERT_EQ(bool(got), bool(want)) << (got ? want.error : got.error) << "\nfor " << text;
    if (want) {
        EXPECT_EQ(SaveJson::Write(*got.value), SaveJson::Write(*want.value)) << "for " << text;
    } else {
        EXPECT_EQ(got.error, want.error) << "for " << text;
    }
}

void ExpectAgreement(const std::string& text) {
    ExpectSameOutcome(SaveJson::ReadLevelSave(text), detail::ReadLevelThroughDocument(text), text);
}

// A small level with every kind of member the reader fills: lists of bits, dictionaries, optional records.
std::string RichLevelText() {
    LevelSave save = SmallLevelSave();
    MultiblockSave timer;
    timer.GUID = "3b1f8a52-7d0e-4c1a-9f3e-2a6b5c4d3e2f";
    timer.ItemType = ItemType::Timer;
    timer.Timer = TimerSave{true, {true, false, true}, 3};
    SimpleModBlockSave mod;
    mod.uuid = "mod-block";
    mod.dataInt = SaveDictionary<int32_t>{{"a", 1}, {"b", -2}};
    mod.dataBoolean = SaveDictionary<bool>{{"on", true}};
    mod.dataVector3 = SaveDictionary<Vector3>{{"v", {1.5f, -2.0f, 0.125f}}};
    timer.SimpleModBlock = mod;
    save.DynamicRoots.emplace_back().Multiblocks.push_back(timer);
    return SaveJson::Write(save);
}

}  // namespace

TEST(DirectSaveRead, WhatThisProgramWritesGoesTheDirectWayToTheSameRecords) {
    for (const std::string& text : {std::string(ExampleSave::Example), RichLevelText()}) {
        const std::optional<LevelSave> direct = detail::ReadLevelDirectOnly(text);
        ASSERT_TRUE(direct);
        const SaveReadResult<LevelSave> document = detail::ReadLevelThroughDocument(text);
        ASSERT_TRUE(document) << document.error;
        EXPECT_EQ(SaveJson::Write(*direct), SaveJson::Write(*document.value));
        // This is stricter than the comparison above: it also fails if both readers drop or change
        // the same member.
        EXPECT_EQ(SaveJson::Write(*direct), text) << "the text writes back byte for byte";
    }
    // Blueprints go the same way: the starter car reads back to its own text.
    const SaveReadResult<BlueprintSave> car = SaveJson::ReadBlueprintSave(StartBlueprint::Car);
    ASSERT_TRUE(car) << car.error;
    EXPECT_EQ(SaveJson::Write(*car.value), StartBlueprint::Car);
}

TEST(DirectSaveRead, OnlyThePlainCaseGoesDirectAndEveryTextEndsAsTheDocumentSays) {
    // The flag says whether the direct way must finish the text by itself. False does not mean
    // that the text is invalid, as a repeated member is still readable through the document.
    struct Case {
        std::string text;
        bool direct;
        const char* why;
    };
    // Opens a level as far as the ground's item list, so a case adds one item and then closes the
    // list and both objects with ]}}.
    const std::string item = R"({"GroundRoot":{"Multiblocks":[)";
    // The line between the groups is narrow: 3.0 passes as an integer but 1.5 does not, and
    // 2147483647 passes but 2147483648, one past the 32-bit range, does not. In QuickAccess the
    // seventeenth entry is a list where a number belongs, yet it does not stop the direct way
    // because it lies past the list's length.
    const Case cases[] = {
        {"{}", true, "an empty level"},
        {R"({"Version":3.0,"InDriverSeat":1,"PlayerPosition":{"x":1,"y":"NaN","z":1e300},"PlayerRotation":null})",
         true, "integral numbers, numbers as booleans, old non-finite spellings, overflow to zero, null records"},
        {R"({"QuickAccess":[1,2,null,4,5,6,7,8,9,10,11,12,13,14,15,16,[17]],"Junk":[{"a":[1,2]}],"GroundRoot":null})",
         true, "a list past its length and an unknown member are dropped unread"},
        {item + R"({"Timer":{"Buffer":[true,0,null,2]}}]}})", true, "a list of bits"},
        {item + R"({"SimpleModBlock":{"dataInt":[{"Key":"a","Value":1},{"Key":"a","Value":2},{"Value":3}]}}]}})",
         true, "a repeated dictionary key replaces the earlier value; a missing key is the empty one"},
        {R"({"MapName":"B\u00e9g \ud83d\ude00","Version":2147483647,"CustomMapId":null})", true,
         "escapes, the largest integer, a null text"},
        {R"({"Version":-2147483648,"DriverSeatGUID":null,"PlayerPosition":{"q":{"r":[]}}})", true,
         "the smallest integer, a null optional text, an unknown member of a vector"},

        {R"({"Version":2147483648})", false, "an integer out of range"},
        {R"({"Version":1.5})", false, "a fraction for an integer"},
        {R"({"Version":"5"})", false, "a text for a number"},
        {R"({"InDriverSeat":1.0})", false, "a fraction for a boolean"},
        {R"({"MapName":"a","MapName":"b"})", false, "a repeated member: the last one holds"},
        {R"({"PlayerPosition":{"x":1,"x":null}})", false, "a repeated member set to null keeps the default"},
        {R"({"InDriverSeat":"no","Version":"x"})", false, "two faults: the document names the first member"},
        {R"({"QuickAccess":{}})", false, "an object for a list"},
        {R"({"GroundRoot":[]})", false, "a list for a record"},
        {item + R"({"SimpleModBlock":{"dataInt":[5]}}]}})", false, "a number for a dictionary entry"},
        {item + R"({"SimpleModBlock":{"dataInt":[null]}}]}})", false, "null for a dictionary entry"},
        {"[]", false, "not an object"},
        {"null", false, "not an object"},
        {R"({"Version":5)", false, "truncated"},
        {R"({"Version":5} x)", false, "text after the value"},
        {"{\"MapName\":\"\xC3\"}", false, "broken UTF-8 in a text: mended"},
        {"{\"MapName\":\"\xE2\x82\"}", false, "a truncated UTF-8 sequence in a text: mended"},
        {"{\"Map\xFFName\":\"x\",\"Version\":2}", false, "broken UTF-8 in a member name: mended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(detail::ReadLevelDirectOnly(c.text).has_value(), c.direct) << c.text;
        ExpectAgreement(c.text);
    }
}

// Truncations, changed bytes and repeated lines of a level text: the direct way never ends elsewhere than
// the document does.
TEST(DirectSaveRead, DamagedTextsEndAsTheDocumentSays) {
    const std::string base = RichLevelText();
    std::vector<std::string> lines;
    for (size_t at = 0; at < base.size();) {
        // Cuts after each newline and keeps it in the piece. When no newline is left, find returns
        // npos and the minimum picks the last index, so the final piece runs to the end: "a\nb"
        // gives "a\n" and then "b". The end is always past the start, so the loop finishes.
        const size_t end = std::min(base.find('\n', at), base.size() - 1) + 1;
        lines.push_back(base.substr(at, end - at));
        at = end;
    }
    const std::string bytes = "\"{}[],:0-1en.\\\xFF\xC3 ";
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(39);
    int direct = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string text;
        // Each kind of damage gets 500 rounds. A cut is at least one byte short and may leave
        // nothing, and a doubled line can repeat a member or unbalance the brackets.
        switch (round % 3) {
            case 0: text = base.substr(0, random() % base.size()); break;
            case 1:
                text = base;
                text[random() % text.size()] = bytes[random() % bytes.size()];
                break;
            default: {
                const size_t line = random() % lines.size();
                for (size_t i = 0; i < lines.size(); ++i) text += i == line ? lines[i] + lines[i] : lines[i];
            }
        }
        direct += detail::ReadLevelDirectOnly(text).has_value();
        ExpectAgreement(text);
        // Ends the test at the first text on which one reader succeeds and the other fails.
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(direct, 0) << "some damage (inside a text, a changed digit) leaves a plain text";
}
