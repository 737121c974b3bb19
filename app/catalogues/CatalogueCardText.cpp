/*
 * Turns a catalogue entry into the texts of its card. Fill does the whole card: it adds labels,
 * formats the count and the date, and writes each text through Set, which skips missing text
 * objects. Words are looked up by key, and a key without a translation is shown itself.
 */
#include "app/catalogues/CatalogueCardText.h"

#include <utility>

#include "app/services/Localization.h"
#include "engine/ui/Text.h"
#include "saves/catalog/CountFormatter.h"

namespace {

std::string Translate(std::string_view key) { return Localization::Translate(key).value_or(std::string(key)); }

}  // namespace

namespace CatalogueCardText {

void Set(const Ref<Text>& text, std::string value) {
    if (Text* t = text.get()) {
        // Entry texts are shown as written: with rich text off, tags in a title appear as plain
        // characters.
        t->SetSupportRichText(false);
        t->SetText(std::move(value));
    }
}

std::string BreakLines(std::string text) {
    // Replaces a typed backslash and "n", two characters, with one real line break, then searches
    // on from the character after it.
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

std::string MonthName(int month) {
    static constexpr const char* kKeys[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month outside 1 to 12 is shown as January, which keeps the index inside the table.
    return Translate(std::string("Date.") + kKeys[month >= 1 && month <= 12 ? month - 1 : 0]);
}

std::string Date(std::time_t seconds) {
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    // tm_mon counts from 0 and tm_year from 1900: a day of 5, month 2 and year 124 give the 5th,
    // the name for "Mar" and 2024.
    return std::to_string(local.tm_mday) + " " + MonthName(local.tm_mon + 1) + ", " +
           std::to_string(local.tm_year + 1900);
}

void Fill(const Ref<Text>& title, const Ref<Text>& description, const Ref<Text>& author, const Ref<Text>& version,
          const Ref<Text>& downloads, const Ref<Text>& updated, const Entry& entry) {
    Set(title, entry.title);
    Set(description, BreakLines(entry.description));
    Set(author, "by " + entry.author);
    Set(version, "ver. " + entry.version);
    Set(downloads, Translate("Mod.Downloads") + ": " + CountFormatter::Format(entry.downloads));
    Set(updated, Translate("Mod.Updated") + " " + Date(entry.updated));
}

}  // namespace CatalogueCardText
