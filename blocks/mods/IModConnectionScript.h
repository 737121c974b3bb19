#pragma once

#include <string_view>

// What the connection rules ask of a mod item's script host (the item's LuaScriptHolder implements
// it): may the point numbered `ownIndex` of this item join the other point? `otherName` is the other
// point's kind name, or its item's UUID when that is a mod item too; `isSecond` is true when this
// item's point was selected second.
class IModConnectionScript {
public:
    virtual ~IModConnectionScript() = default;
    virtual bool CanConnect(std::string_view otherName, int ownIndex, int otherIndex, bool isSecond) = 0;
};
