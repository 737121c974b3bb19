#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

// The ordered list of characters of the built-in data file (player/data/Characters.json), with
// the colours of each procedural figure.
struct CharacterEntry {
    std::string Id;
    std::string Name;
    Color Shirt, Trousers, Skin;
    bool HasHelmet = false;
    Color Helmet;
};

class CharacterCatalogue {
public:
    static constexpr std::string_view kDefaultId = "man-construction-worker";
    static constexpr std::string_view kResourcePrefix = "characters/";

    // The built-in list, read once.
    static const std::vector<CharacterEntry>& Entries();
    // Reads a catalogue text; on an error returns an empty list and says why.
    static std::vector<CharacterEntry> Parse(std::string_view json, std::string& error);
    static bool IsListed(std::string_view id);
    static const CharacterEntry* Find(std::string_view id);
};
