#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blocks/mods/IModScriptHost.h"
#include "blocks/mods/ModJson.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "mods/detail/LuaSandbox.h"

class SimpleModBlock;

// The script host of one scripted mod block: its own sandboxed interpreter, the script file run
// once, then the script's global callbacks called by name. Errors are reported as one
// "LUA SYNTAX ERROR: " / "LUA RUNTIME ERROR: " line (log and "OnLuaConsoleMessage") and never
// leave the host.
class LuaScriptHolder final : public Behaviour, public IModScriptHost {
public:
    std::string LuaScriptPath;
    ModInfoJson ModInfo;
    bool ButtonEnabled = false;
    std::string ButtonText;
    std::string ButtonIcon;
    // Kept by the bindings: the bytes the block's data store holds (counted on first use), and the
    // script's builds in all and in its call in progress.
    std::optional<std::size_t> DataBytes;
    int Builds = 0;
    std::uint64_t BuildCall = 0;
    int BuildsInCall = 0;

    void LoadScript(const std::string& scriptPath, const ModInfoJson& mod);
    // Calls the global when set; false when unset, not callable or failing.
    bool CallFunctionWithErrorHandling(const char* name, const std::vector<LuaArg>& args = {});

    bool CanConnect(std::string_view otherName, int ownIndex, int otherIndex, bool isSecond) override;
    void OnSignalReceived(bool value, const std::string& senderGuid, int pointNumber) override;
    void OnInputRemoved(const std::string& senderGuid, int pointNumber) override;
    void Send(const std::string& message) override;
    void OnPlace() override;
    void OnButtonDown();
    void OnButtonUp();
    void OnButtonClick();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    SimpleModBlock* Block() const;
    LuaSandbox* Sandbox() const { return sandbox_.get(); }

    // Writes a line to the log and dispatches it on "OnLuaConsoleMessage".
    static void Console(const std::string& line, bool error);

private:
    void Report(LuaSandbox::Status status, const std::string& message);

    std::unique_ptr<LuaSandbox> sandbox_;
    Ref<SimpleModBlock> block_;
};
