#pragma once

#include <string>

#include "blocks/mods/IModConnectionScript.h"

// What a mod block asks of its script host (mods/ implements it with LuaScriptHolder). Errors of
// the script are reported by the host; none of these throws.
class IModScriptHost : public IModConnectionScript {
public:
    virtual void OnSignalReceived(bool value, const std::string& senderGuid, int pointNumber) = 0;
    virtual void OnInputRemoved(const std::string& senderGuid, int pointNumber) = 0;
    virtual void Send(const std::string& message) = 0;
    virtual void OnPlace() = 0;
};
