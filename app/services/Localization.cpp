#include "app/services/Localization.h"

namespace {

struct Table {
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> columns;
    std::string current = "English";
};

Table& T() {
    static Table t;
    return t;
}

}  // namespace

std::string Localization::Translate(std::string_view key) {
    const Table& t = T();
    const auto column = t.columns.find(t.current);
    if (column != t.columns.end()) {
        const auto text = column->second.find(key);
        if (text != column->second.end()) return text->second;
    }
    return std::string(key);
}

const std::string& Localization::CurrentLanguage() { return T().current; }
void Localization::SetLanguage(std::string_view language) { T().current = std::string(language); }

void Localization::SetText(std::string_view language, std::string_view key, std::string_view text) {
    T().columns[std::string(language)][std::string(key)] = std::string(text);
}

void Localization::Clear() { T().columns.clear(); }
