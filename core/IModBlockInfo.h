#pragma once

#include <string>

// Implemented by the mod block component of the two mod kinds: what peers need to find the mod.
class IModBlockInfo {
public:
    virtual ~IModBlockInfo() = default;
    virtual std::string ModUuid() const = 0;
    virtual std::string ModBlockName() const = 0;
    virtual std::string ModBlockInfo() const = 0;
};
