#pragma once

#include <string>

// Implemented by the device component of each item kind that has settings: the settings as the extra
// JSON text that peers parse back and that the item hash covers. Settings setters clear the item's
// cached hash.
class IExtraSettings {
public:
    virtual ~IExtraSettings() = default;
    virtual std::string GetExtraJson() const = 0;
};
