// Every key the program translates is in the shipped table's English column, and every other
// shipped column is complete. The keys come from the sources (literals passed to Translate and to the
// helpers that translate their key argument) and from the inventory's item table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/services/Localization.h"
#include "core/inventory/InventoryDefaults.h"

namespace fs = std::filesystem;

namespace {

// Calls whose argument list holds keys: the lookup itself and the helpers that pass a key on to it.
const std::regex kCall(R"(\b(Translate|SetCaptioned|Format)\s*\()");
const std::regex kLiteral(R"re("((?:[^"\\]|\\.)*)")re");
const std::regex kKeyShape(R"(^[A-Z][A-Za-z0-9]*(\.[A-Z][A-Za-z0-9]*)+$)");

// The text between the call's parentheses.
std::string Arguments(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        else if (text[i] == ')' && --depth == 0) return text.substr(open + 1, i - open - 1);
    }
    return {};
}

std::set<std::string> KeysInSources() {
    std::set<std::string> keys;
    const fs::path root(BRICKMOR_SOURCE_DIR);
    for (const char* folder : {"app", "core", "blocks", "saves", "player", "mods", "online", "export", "tutorial", "desktop"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::stringstream buffer;
            buffer << in.rdbuf();
            const std::string text = buffer.str();
            for (auto call = std::sregex_iterator(text.begin(), text.end(), kCall); call != std::sregex_iterator(); ++call) {
                const size_t open = size_t(call->position(0) + call->length(0) - 1);
                const std::string args = Arguments(text, open);
                for (auto lit = std::sregex_iterator(args.begin(), args.end(), kLiteral); lit != std::sregex_iterator(); ++lit) {
                    const std::string literal = (*lit)[1];
                    if (std::regex_match(literal, kKeyShape)) keys.insert(literal);
                }
            }
        }
    }
    return keys;
}

TEST(TranslationKeys, EveryKeyTheProgramTranslatesIsInEnglishAndEveryShippedColumnIsComplete) {
    Localization::Clear();
    Localization::LoadCsv("MyLocalization");
    const Localization::Column* english = Localization::ColumnOf("English");
    ASSERT_NE(english, nullptr) << "the shipped table has an English column";

    std::set<std::string> keys = KeysInSources();
    // The scan must see the calls it is meant for, not an empty tree.
    for (const char* known : {"Game.Switch.On", "OnlinePlay.Host", "Slots.MapNotInstalled"})
        EXPECT_TRUE(keys.count(known)) << known << " not found by the scan";
    for (const std::span<const InventoryRow> rows : {InventoryDefaults::BaseRows(), InventoryDefaults::LateRows()})
        for (const InventoryRow& row : rows) {
            keys.insert(std::string(row.TitleKey));
            keys.insert(std::string(row.TitleKey) + ".Desc");
        }
    for (const std::string& key : keys) EXPECT_TRUE(english->count(key)) << "no English text for " << key;

    for (const char* language : {"Russian", "Romanian", "Polish", "German", "Norwegian", "Ukrainian", "Portuguese", "French"}) {
        const Localization::Column* column = Localization::ColumnOf(language);
        if (!column) continue;  // not shipped: English stands in
        for (const auto& [key, text] : *english)
            EXPECT_TRUE(column->count(key)) << language << " ships without " << key;
    }
    Localization::Clear();
}

TEST(TranslationKeys, AMissingKeyGivesNoText) {
    Localization::Clear();
    Localization::LoadCsv("MyLocalization");
    EXPECT_EQ(Localization::Translate("Item.NoSuchThing"), std::nullopt);
    EXPECT_EQ(Localization::Translate("Item.Hammer"), "Hammer");
    Localization::Clear();
}

}  // namespace
