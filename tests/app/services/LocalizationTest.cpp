/*
 * Checks how Localization turns CSV text into one column of texts per language, and how lookups
 * fall back. Load puts in-memory files in place of a resource folder and has them parsed. Text
 * looks straight into a column and so shows what was stored, while Translate also involves the
 * current language, the fall-back and the log. The table is static and a filled one is not read
 * again, so the tests rely on the fixture to empty it in between.
 */
#include <set>

#include "ServicesFixture.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

class LocalizationTable : public ServicesFixture {
protected:
    void Load(Files files) {
        // The override has to be in place before LoadCsv asks for the folder. A second Load in the
        // same test would change nothing, because the table is already filled.
        TextResources::Override("T", std::move(files));
        Localization::LoadCsv("T");
    }
    std::optional<std::string> Text(const std::string& language, const std::string& key) const {
        const Localization::Column* column = Localization::ColumnOf(language);
        // An unknown language and an unknown key both give nullopt. A test that must tell them
        // apart asks ColumnOf itself.
        if (!column) return std::nullopt;
        const auto it = column->find(key);
        if (it == column->end()) return std::nullopt;
        return it->second;
    }
};

TEST_F(LocalizationTable, CellsQuotesAndLineBreaks) {
    // The \n here are real line breaks, while [Newline] reaches the parser as written. The split
    // line thus becomes two rows: split with left and l, then right with r and rr.
    Load({{"a.csv",
           "Key,English,German\n"
           "comma,\"one, two\",\"eins, zwei\"\n"
           "lines,\"first\nsecond\",x\n"
           "doubled,say \"\"hi\"\",x\n"
           "empty,\"\",x\n"
           "split,left,l[Newline]right,r,rr\n"
           "inside,\"up[Newline]down\",x\n"
           "tokens,a[comma]b[newline]c[quotes],x\n"
           "crlf,\"dos\r\nline\",x\r\n"
           "  trimmed  ,  padded text  ,x\n"}});
    struct Case {
        const char* key;
        std::optional<std::string> want;
        const char* why;
    };
    const Case cases[] = {
        {"comma", "one, two", "a quoted comma stays in the cell"},
        {"lines", "first\nsecond", "a quoted line break stays in the cell"},
        {"doubled", "say \"hi\"", "a doubled quote is one quote"},
        {"empty", "\"", "two adjacent quotes are one quote, not an empty cell"},
        {"split", "left", "[Newline] outside quotes ends the row"},
        {"right", "r", "...and starts a row of its own"},
        {"inside", "up\ndown", "[Newline] inside quotes is a line break in the text"},
        {"tokens", "a,b\nc\"", "escape tokens of the table's own"},
        {"crlf", "dos\nline", "a DOS line break inside quotes is one line break"},
        {"trimmed", "padded text", "keys and cells are trimmed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Text("English", c.key), c.want);
    }
    // The German cell shows that the comma inside the English one did not shift the columns.
    EXPECT_EQ(Text("German", "comma"), "eins, zwei");
    EXPECT_EQ(Localization::CurrentLanguage(), "English") << "a read table starts in English";
}

TEST_F(LocalizationTable, QuotedCellsAreRewrittenWhereTheyStand) {
    // The gap between two later quoted cells reads like the first quoted cell (","): rewriting that
    // text everywhere would glue the two cells together.
    Load({{"a.csv", "Key,English,German\nfirst,\",\",x\nsecond,\"a\",\"b\"\n"}});
    EXPECT_EQ(Text("English", "first"), ",");
    EXPECT_EQ(Text("English", "second"), "a");
    EXPECT_EQ(Text("German", "second"), "b");
}

TEST_F(LocalizationTable, FilesInNameOrderFillOneTable) {
    // b.csv is listed first on purpose: the files are read by name, so a.csv fills shared with en
    // and de, and the later row with again is dropped.
    Load({{"b.csv", "Key , Russian \nonly.b,b-ru\nshared,again\n"},
          {"a.csv", "Key, English ,  German\nonly.a,a-en,a-de\nshared,en,de\n,no key,x\nshort,cell\nonly.a,twice,x\n"}});
    std::set<std::string> columns;
    for (const char* l : {"English", "German", "Russian"})
        if (Localization::ColumnOf(l)) columns.insert(l);
    EXPECT_EQ(columns, (std::set<std::string>{"English", "German", "Russian"})) << "the union of padded headers";
    EXPECT_EQ(Localization::ColumnCount(), 3u);
    EXPECT_EQ(Text("English", "only.a"), "a-en") << "the first row of a repeated key stays";
    EXPECT_EQ(Text("Russian", "only.a"), std::nullopt) << "a key of one file only";
    EXPECT_EQ(Text("Russian", "only.b"), "b-ru");
    EXPECT_EQ(Text("English", "only.b"), std::nullopt);
    EXPECT_EQ(Text("Russian", "shared"), std::nullopt) << "a key repeated in a later file is skipped whole";
    EXPECT_EQ(Text("English", "short"), std::nullopt) << "a short row is skipped";
    EXPECT_EQ(Text("German", "short"), std::nullopt);
    EXPECT_EQ(Text("English", ""), std::nullopt) << "a row without key is ignored";
    // Only only.a and shared remain. The short row, the row without key and the repeats add
    // nothing, and b.csv has no English column.
    EXPECT_EQ(Localization::ColumnOf("English")->size(), 2u);
    int skipped = 0;
    // Each matching line adds one. The row without a key is not among the three, so it is passed
    // over without such a line.
    for (const std::string& l : logs) skipped += l.find("skipped") != std::string::npos;
    EXPECT_EQ(skipped, 3) << "the short row, the repeated key in its own file and in the other";

    // Read once per run: another folder changes nothing, and leaves the language alone.
    Localization::SetLanguage("German");
    // German was set just before, so a reload that went back to English would show up below.
    TextResources::Override("U", {{"c.csv", "Key,English,French\nonly.a,new,nouveau\n"}});
    Localization::LoadCsv("U");
    EXPECT_EQ(Text("English", "only.a"), "a-en");
    EXPECT_EQ(Localization::ColumnOf("French"), nullptr);
    EXPECT_EQ(Localization::CurrentLanguage(), "German");
}

TEST_F(LocalizationTable, TranslateReadsTheCurrentColumnAndGivesNoneForAMissingKey) {
    Load({{"a.csv", "Key,English,German\nhello,Hello,Hallo\nblank,Blank,\n"}});
    int changes = 0;
    Localization::LanguageChanged = [&] { ++changes; };
    Localization::SetLanguage("German");
    EXPECT_EQ(Localization::Translate("hello"), "Hallo");
    EXPECT_EQ(Localization::Translate("blank"), "") << "an empty cell is empty, not English";
    // The unknown name is accepted and announced like any other. The three changes are German,
    // Klingon and the return to English.
    Localization::SetLanguage("Klingon");
    EXPECT_EQ(Localization::Translate("hello"), "Hello") << "a missing column falls back to English";
    EXPECT_EQ(Localization::GetLanguage(), "English");
    EXPECT_EQ(changes, 3) << "two settings and the fall-back";
    // The callback refers to the local counter, so it is replaced before that counter goes out of
    // scope.
    Localization::LanguageChanged = [] {};

    // Unlike the empty cell above, a missing key gives no value at all and leaves a log line, so
    // callers can tell the two apart.
    EXPECT_EQ(Localization::Translate("no.such.key"), std::nullopt);
    EXPECT_TRUE(Logged("Translation not found: no.such.key"));
}

TEST_F(LocalizationTable, AnEmptyTableReadsItsFallbackFolderOnce) {
    // LoadCsv is not called here: Translate finds the table empty, as SetUp left it, and reads
    // this folder by itself.
    TextResources::Override("Localization", {{"x.csv", "Key,English\nlate,Loaded late\n"}});
    EXPECT_EQ(Localization::Translate("late"), "Loaded late");
}

TEST(LocalizationUnescape, TokensInOrder) {
    EXPECT_EQ(Localization::Unescape("a[comma]b[newline]c[quotes]"), "a,b\nc\"");
    // The first token becomes a comma, and the remaining newline] has no opening bracket, so it
    // stays as plain text.
    EXPECT_EQ(Localization::Unescape("[comma]newline]"), ",newline]") << "no token made of a replacement";
    EXPECT_EQ(Localization::Unescape("plain"), "plain");
}

}  // namespace
