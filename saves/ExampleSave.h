#pragma once

#include <string_view>

// The built-in example level: a complete level text (version 5, on BigWorld). The text is the data
// file saves/data/ExampleSave.json, which tools/ExampleLevel.cpp builds with the game's own model.
struct ExampleSave {
    static const std::string_view Example;
};
