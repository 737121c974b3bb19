#pragma once

#include <optional>
#include <string>

#include "app/services/ItemType.h"

// One inventory entry. Title and description are stored translated.
struct ItemInfo {
    ::ItemType ItemType = ::ItemType::Nothing;
    std::string Icon;  // resource path under "Items/"
    std::string Title;
    std::string Description;
    std::optional<std::string> Credit;      // "" for credited entries, none otherwise
    std::optional<std::string> CreditLink;  // the artist's page, or none
    std::string ItemData;                   // the mod block's uuid for mod entries
    bool IsMod = false;
};
