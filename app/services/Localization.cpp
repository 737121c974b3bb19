/*
 * Keeps the translation table and looks up texts in the current language's column. Loading turns
 * each CSV text into rows: quoted sections are first rewritten with tokens, then lines and cells
 * are split at plain separators, and each cell has its tokens turned back. The table and the
 * current language live in one shared object with no locking. A table that holds any column counts
 * as loaded, which is why loading twice does nothing until Clear.
 */
#include "app/services/Localization.h"

#include <set>

#include "app/services/TextResources.h"
#include "engine/platform/Debug.h"

namespace {

struct Table {
    std::map<std::string, Localization::Column, std::less<>> columns;
    std::string current = "English";
};

Table& T() {
    static Table t;
    return t;
}

// Works in one pass and does not search the inserted text again. The searched text must not be
// empty, or the loop would not advance.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out += to;
        start = at + from.size();
    }
    // A match moves start past it, so 0 here means there was none and the text stays as it is.
    if (start == 0) return;
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// The text before splitting: "[Newline]" is a line break, a doubled quote is "[quotes]", and each
// quoted section loses its quotes and keeps its commas and line breaks as tokens. A section is
// rewritten where it stands: rewriting its text wherever else it occurs would eat the quotes of
// other cells whose gap happens to read the same.
std::string Prepare(std::string_view raw) {
    std::string text(raw);
    // Both replacements come before the quote scan: a doubled quote would otherwise end its
    // section early. The cell "a, ""b""" becomes a[comma] [quotes]b[quotes], which Unescape later
    // reads as a, "b".
    ReplaceAll(text, "[Newline]", "\n");
    ReplaceAll(text, "\"\"", "[quotes]");
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size();) {
        const size_t open = text.find('"', i);
        const size_t close = open == std::string::npos ? std::string::npos : text.find('"', open + 1);
        if (close == std::string::npos) {
            // With no quote left, or one that is never closed, the rest is copied unchanged.
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, open - i);
        for (size_t k = open + 1; k < close; ++k) {
            const char c = text[k];
            if (c == ',') out += "[comma]";
            else if (c == '\n') out += "[newline]";
            else if (c == '\r' && k + 1 < close && text[k + 1] == '\n') continue;  // "\r\n" is one break
            else out += c;
        }
        i = close + 1;
    }
    return out;
}

template <typename F>
void ForEachPart(std::string_view text, char separator, F&& f) {
    // Empty parts are passed on too: "a,,b" gives three, and an empty text gives one. So a split
    // line has at least one cell, and cells[0] exists.
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        f(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return;
        start = at + 1;
    }
}

void ReadOne(std::string_view raw, std::set<std::string, std::less<>>& keys) {
    Table& t = T();
    const std::string text = Prepare(raw);
    std::vector<std::string> header;
    std::vector<Localization::Column*> columns;  // by header cell; [0] is the key's
    std::vector<std::string> cells;
    ForEachPart(text, '\n', [&](std::string_view line) {
        if (Trim(line).empty()) return;
        cells.clear();
        // Trimmed before unescaping, so a line break written as a token at the edge of a cell
        // survives.
        ForEachPart(line, ',', [&](std::string_view cell) { cells.push_back(Localization::Unescape(Trim(cell))); });
        if (header.empty()) {
            header = cells;
            columns.assign(header.size(), nullptr);
            // These pointers stay valid while more columns are added, because std::map does not
            // move its elements. Files that name the same language fill the same column.
            for (size_t c = 1; c < header.size(); ++c) columns[c] = &t.columns[header[c]];
            return;
        }
        const std::string& key = cells[0];
        if (key.empty()) return;
        // Checked before the key is recorded, so a short row does not block a complete later row
        // with the same key.
        if (cells.size() < header.size()) {
            Debug::LogWarning("Localization: the row of \"" + key + "\" has " + std::to_string(cells.size()) +
                              " cells, its header " + std::to_string(header.size()) + "; skipped");
            return;
        }
        // The set is shared by all texts of one load, so the first row wins across files as well.
        if (!keys.insert(key).second) {
            Debug::LogWarning("Localization: \"" + key + "\" is there twice; the later row is skipped");
            return;
        }
        // The texts can be moved out because cells is refilled for the next row; the key in
        // cells[0] is only copied. Cells beyond the header are ignored.
        for (size_t c = 1; c < header.size(); ++c) columns[c]->insert_or_assign(key, std::move(cells[c]));
    });
}

}  // namespace

void Localization::LoadCsv(std::string_view folder) {
    if (!T().columns.empty()) return;
    std::vector<std::string_view> texts;
    for (const TextResources::File& file : TextResources::InFolder(folder)) texts.push_back(file.text);
    LoadCsvTexts(texts);
}

void Localization::LoadCsvTexts(const std::vector<std::string_view>& texts) {
    if (!T().columns.empty()) return;
    std::set<std::string, std::less<>> keys;
    for (std::string_view text : texts) ReadOne(text, keys);
    // Also runs LanguageChanged, at a point where the whole table is filled.
    SetLanguage("English");
}

std::optional<std::string> Localization::Translate(std::string_view key) {
    if (T().columns.empty()) LoadCsv("Localization");
    // Falls back by language, not by key: a language without a column switches the table to
    // English for good and runs LanguageChanged, but a key missing from an existing column is not
    // looked up in English.
    if (!ColumnOf(T().current)) SetLanguage("English");
    if (const Column* column = ColumnOf(T().current)) {
        if (const auto text = column->find(key); text != column->end()) return text->second;
    }
    Debug::LogWarning("Translation not found: " + std::string(key));
    return std::nullopt;
}

std::string Localization::Unescape(std::string_view cell) {
    std::string text(cell);
    if (cell.find('[') == std::string_view::npos) return text;
    ReplaceAll(text, "[comma]", ",");
    ReplaceAll(text, "[newline]", "\n");
    ReplaceAll(text, "[quotes]", "\"");
    return text;
}

const std::string& Localization::CurrentLanguage() { return T().current; }

void Localization::SetLanguage(std::string_view language) {
    // The name is not checked here; one without a column is noticed at the next Translate.
    T().current = std::string(language);
    if (LanguageChanged) LanguageChanged();
}

const Localization::Column* Localization::ColumnOf(std::string_view language) {
    const auto column = T().columns.find(language);
    return column == T().columns.end() ? nullptr : &column->second;
}

std::size_t Localization::ColumnCount() { return T().columns.size(); }

std::vector<std::string> Localization::Languages() {
    std::vector<std::string> names;
    for (const auto& [name, column] : T().columns) names.push_back(name);
    return names;
}

void Localization::SetText(std::string_view language, std::string_view key, std::string_view text) {
    // Creates the column when needed, after which the table counts as loaded and LoadCsv leaves it
    // alone.
    T().columns[std::string(language)][std::string(key)] = std::string(text);
}

void Localization::Clear() {
    // Pointers obtained from ColumnOf are invalid after this, and LanguageChanged is not called.
    T().columns.clear();
    T().current = "English";
}
