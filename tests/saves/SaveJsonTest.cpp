/*
 * Checks the text form of saves in both directions: floats to text, whole saves to text, and text
 * back to saves. Writing tests compare with a golden file or search the output for a fragment,
 * while reading tests look at members of the result. A reader call returns a result that tests as
 * false on failure and carries an error text, so tests assert it before they dereference the
 * value. The tests share nothing but the golden file and the sample level from SmallLevelSave.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SaveTestData.h"
#include "engine/platform/Utf8.h"
#include "saves/SaveJson.h"
#include "saves/detail/JsonTextWriter.h"

namespace {

// Binary mode keeps line ends as stored, so comparisons are byte for byte. A file that cannot be
// opened gives an empty string and no error, so callers have to check for that themselves.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// The cases pin two choices. Seven significant digits are used if they read back to the same
// float, otherwise nine; fixed form holds from exponent -4 up to just below that digit count. So
// 1e7f, with exponent 7 and 7 digits, becomes 1E+07, while 12345678.0f has the same exponent but
// needs 9 digits and stays fixed.
TEST(SaveFloatText, RoundTripFormWithPointRule) {
    struct Case {
        float value;
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {20.0f, "20.0", "integral fixed-point text gets .0"},
        {0.0f, "0.0", "zero"},
        {-0.0f, "-0.0", "negative zero keeps its sign"},
        {1e-5f, "1E-05", "exponent below -4: E form, two digits, no .0"},
        {1e7f, "1E+07", "exponent at the digit count: E form with sign"},
        {1234567.0f, "1234567.0", "exponent 6 stays fixed"},
        {12345678.0f, "12345678.0", "G7 does not read back, G9 stays fixed"},
        {0.1f, "0.1", "7 digits read back"},
        {-5.397392f, "-5.397392", "7 digits"},
        {0.0798565149f, "0.0798565149", "7 digits do not read back: 9"},
        {1.86264493E-09f, "1.86264493E-09", "9 digits in E form"},
        {-5.421011E-20f, "-5.421011E-20", "negative tiny"},
        {1e-4f, "0.0001", "exponent -4 is still fixed"},
        {3.40282347E+38f, "3.40282347E+38", "largest float"},
        {1.0f / 3.0f, "0.333333343", "a third needs 9 digits"},
        {0.5f, "0.5", "trailing zeros dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Comparing text is what makes the negative zero case count, since -0.0f == 0.0f holds for
        // floats.
        EXPECT_EQ(detail::SaveFloatText(c.value), c.text);
    }
}

TEST(SaveJson, SmallLevelMatchesGoldenText) {
    const std::string golden = ReadFile(std::string(BRICKMOR_TEST_DATA_DIR) + "/small_level.json");
    // Stops here when the golden file is missing or empty, so the failure names the cause instead
    // of showing a long text difference.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(SaveJson::Write(SmallLevelSave()), golden);
}

// A member that the reader skipped would come out of the second write with its default and differ
// from the golden text. The checks after that look at values directly, including ones nested in
// optional parts.
TEST(SaveJson, ReadingGoldenTextWritesItBackUnchanged) {
    const std::string golden = ReadFile(std::string(BRICKMOR_TEST_DATA_DIR) + "/small_level.json");
    auto read = SaveJson::ReadLevelSave(golden);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(SaveJson::Write(*read.value), golden);
    const LevelSave& s = *read.value;
    ASSERT_EQ(s.DynamicRoots.size(), 1u);
    const auto& mod = s.DynamicRoots[0].Multiblocks[1].SimpleModBlock;
    // These parts are optional, and the lines below dereference them. dataInt is indexed by
    // position and yields pairs, so a dictionary is held as a list in order.
    ASSERT_TRUE(mod && mod->dataInt && mod->dataString);
    EXPECT_EQ(mod->dataInt->at(0), (std::pair<std::string, int32_t>{"count", 3}));
    // An empty dictionary is present but has no entries, which is different from the none that a
    // null gives.
    EXPECT_TRUE(mod->dataString->empty());
    EXPECT_EQ(s.DynamicRoots[0].Multiblocks[2].Timer->Buffer, (std::vector<bool>{true, false}));
    EXPECT_EQ(s.GroundRoot->Bearings[0].BlockPoint, Point(2, 0, -1));
}

TEST(SaveJson, ReaderIsTolerantOfUnknownAndMissingMembers) {
    // Member order differs, "Extra" is unknown, Decorations/Colors are missing, Point members shuffled.
    const char* text = R"({
      "Extra": {"deep": [1, 2, {"x": null}]},
      "MapName": "StudioLight",
      "GroundRoot": {
        "Bearings": [{"BlockPoint": {"Z": 3, "X": 1, "Y": 2}, "Side": 1}],
        "Multiblocks": [{"ItemType": 43, "GUID": "7c9e6679-7425-40de-944b-e07fc1f90ae7",
                         "SimpleModBlock": {"dataInt": null, "scale": 2}}]
      },
      "Version": 4
    })";
    auto read = SaveJson::ReadLevelSave(text);
    ASSERT_TRUE(read) << read.error;
    const LevelSave& s = *read.value;
    EXPECT_EQ(s.Version, 4);
    EXPECT_EQ(s.MapName, "StudioLight");
    EXPECT_TRUE(s.DynamicRoots.empty());
    EXPECT_TRUE(s.QuickAccess.empty());
    EXPECT_FALSE(s.DriverSeatGUID.has_value());
    const MultiblockSave& cube = s.GroundRoot->Multiblocks.at(0);
    // The text carries item types as numbers, here 43 for Cube.
    EXPECT_EQ(cube.ItemType, ItemType::Cube);
    EXPECT_TRUE(cube.Decorations.empty());
    EXPECT_TRUE(cube.Colors.empty());
    EXPECT_FALSE(cube.SimpleModBlock->dataInt.has_value()) << "null dictionary stays none";
    // The text has 2 without a decimal point; a whole number is accepted for a float member.
    EXPECT_EQ(cube.SimpleModBlock->scale, 2.0f);
    EXPECT_EQ(s.GroundRoot->Bearings.at(0).BlockPoint, Point(1, 2, 3));
    // The missing member does not turn into an identity rotation, which would need w to be 1.
    EXPECT_EQ(s.GroundRoot->Rotation.w, 0.0f) << "a missing rotation keeps all four members 0";
}

// The error has to lead to the place in the text. In the nested case the first list element is an
// empty object, which is accepted, so the zero-based index in the path is 1.
TEST(SaveJson, BadTextsFailWithTheMemberPath) {
    struct Case {
        const char* text;
        const char* inError;
        const char* why;
    };
    const Case cases[] = {
        {"{", "not valid JSON", "truncated"},
        {"[]", "not a JSON object", "array at the top"},
        {R"({"Version": "five"})", "Version", "string for an integer"},
        {R"({"Version": 5000000000})", "out of range", "integer beyond 32 bits"},
        {R"({"Version": 1.5})", "Version", "fraction for an integer"},
        {R"({"GroundRoot": {"Multiblocks": [{}, {"Position": {"x": "a"}}]}})",
         "GroundRoot.Multiblocks[1].Position.x", "nested path names the element"},
        {R"({"DynamicRoots": {}})", "DynamicRoots", "object for a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto read = SaveJson::ReadLevelSave(c.text);
        EXPECT_FALSE(read);
        EXPECT_NE(read.error.find(c.inError), std::string::npos) << read.error;
    }
}

// JSON has no literal for NaN or infinity, so the writer puts 0.0 in their place. On reading, the
// string "NaN" and 1e300, which is beyond the largest float of about 3.4e38, also become 0 and are
// not errors.
TEST(SaveJson, NonFiniteNumbersNeverEnterOrLeave) {
    RootSave root;
    root.Mass = std::numeric_limits<float>::quiet_NaN();
    root.Position.x = std::numeric_limits<float>::infinity();
    const std::string text = SaveJson::Write(root);
    EXPECT_NE(text.find("\"Mass\": 0.0"), std::string::npos);
    EXPECT_NE(text.find("\"x\": 0.0"), std::string::npos);

    auto read = SaveJson::ReadRootSave(R"({"Mass": "NaN", "Position": {"x": 1e300}})");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->Mass, 0.0f);
    EXPECT_EQ(read.value->Position.x, 0.0f);
}

TEST(SaveJson, StringsAreEscapedAndUtf8PassesThrough) {
    BlueprintSave bp;
    bp.Author = "Zoë \"the\" \\ builder\t\x01";
    // The compiler turns this escape into the character itself. The raw string in the check below
    // keeps the backslash and digits as six plain characters, so the writer must escape U+2028
    // although it lets ë through.
    bp.Description = "line\u2028sep";
    const std::string text = SaveJson::Write(bp);
    EXPECT_NE(text.find(R"("Author": "Zoë \"the\" \\ builder\t\u0001")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Description": "line\u2028sep")"), std::string::npos) << text;
    auto back = SaveJson::ReadBlueprintSave(text);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.value->Author, bp.Author);
    EXPECT_EQ(back.value->Description, bp.Description);
    // The 23 characters run through the first comma. They pin the line feed, the indent of two
    // spaces, the empty list on one line and DynamicRoots as the first member.
    EXPECT_EQ(text.substr(0, 23), "{\n  \"DynamicRoots\": [],");
}

// A text that is not UTF-8 is written with U+FFFD for each bad byte, so the save reads back; a file an
// older writer left with the raw bytes reads the same way.
TEST(SaveJson, BrokenUtf8IsWrittenAsReplacementCharacters) {
    // The three UTF-8 bytes of U+FFFD.
    const std::string kBad = "\xEF\xBF\xBD";
    struct Case {
        std::string text;
        std::string readBack;
        const char* why;
    };
    // Replacement goes by byte, not by sequence: the three bytes of the surrogate give three
    // U+FFFD. In "\xC3(" the bracket is no part of the broken sequence and is kept.
    const Case cases[] = {
        {"Lamp\xFF", "Lamp" + kBad, "a stray byte"},
        {"cut \xC3", "cut " + kBad, "a sequence cut short by the end"},
        {"\xC3(", kBad + "(", "a lead byte without its continuation"},
        {"\xC0\xAF", kBad + kBad, "an overlong slash"},
        {"\xED\xA0\x80", kBad + kBad + kBad, "a surrogate"},
        {"\xF4\x90\x80\x80", kBad + kBad + kBad + kBad, "beyond U+10FFFF"},
        {"caf\xC3\xA9 \xF0\x9F\x9A\x97", "caf\xC3\xA9 \xF0\x9F\x9A\x97", "well-formed text stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        LevelSave save = SmallLevelSave();
        MultiblockSave& mod = save.DynamicRoots.at(0).Multiblocks.at(1);
        mod.SimpleModBlock->modname = c.text;
        mod.SimpleModBlock->modinfo = c.text;
        save.CustomMapName = c.text;
        const std::string text = SaveJson::Write(save);
        EXPECT_TRUE(Utf8::IsValid(text));
        const auto back = SaveJson::ReadLevelSave(text);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(back.value->CustomMapName, c.readBack);
        EXPECT_EQ(back.value->DynamicRoots.at(0).Multiblocks.at(1).SimpleModBlock->modinfo, c.readBack);
        // The first write already made the text well formed, so a second pass has nothing left to
        // replace.
        EXPECT_EQ(SaveJson::Write(*back.value), text) << "what was read writes back the same";

        // Pasting the raw bytes into the text goes round the writer, so this tests the replacement
        // done by the reader. It works because no case contains a quote, a backslash or a control
        // character.
        const auto old = SaveJson::ReadLevelSave("{\"Version\": 5, \"CustomMapName\": \"" + c.text + "\"}");
        ASSERT_TRUE(old) << old.error;
        EXPECT_EQ(old.value->CustomMapName, c.readBack);
    }
}

// The three bytes before the brace are the UTF-8 byte order mark, which the reader must skip
// before it parses.
TEST(SaveJson, ReadsByteOrderMarkAndCrLfText) {
    auto read = SaveJson::ReadLevelSave("\xEF\xBB\xBF{\r\n  \"Version\": 5,\r\n  \"MapName\": \"BigWorld\"\r\n}");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->Version, 5);
}
