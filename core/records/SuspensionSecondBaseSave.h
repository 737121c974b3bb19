#pragma once

#include <optional>
#include <string>

// Never filled by our writer (the member stays null); read for older files.
struct SuspensionSecondBaseSave {
    std::optional<std::string> FirstBaseGUID;
};
