#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One save offered by the saves index; every field is shown or used as the server sent it.
struct CatalogEntry {
    std::string name;
    std::string icon;
    std::string description;
    std::string size;
    std::string download;
    std::string author;
};

// The saves index: its entries in the order they are shown.
struct Catalog {
    std::vector<CatalogEntry> Entries;

    // None (the reason in `error`) when the text is no JSON object; a missing `Entries` is an empty
    // index, non-object entries are skipped and absent or mistyped fields stay empty.
    static std::optional<Catalog> Parse(std::string_view text, std::string* error = nullptr);
};
