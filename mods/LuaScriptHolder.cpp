/*
 * Runs one mod block's script in its own sandbox and turns the block's events into calls of the
 * script's global functions. LoadScript must come first: it sets the limits, installs the API and
 * runs the file, and until it has made a sandbox the callbacks return false. Later events go
 * through CallFunctionWithErrorHandling, which reports failures and then carries out the deletes
 * the script asked for. Failures and script output both end in Console.
 */
#include "mods/LuaScriptHolder.h"

#include "blocks/mods/SimpleModBlock.h"
#include "core/EventBus.h"
#include "core/events/LuaConsoleMessageArgs.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "mods/ModScriptLoader.h"
#include "mods/ModSettings.h"
#include "mods/api/BMAPI.h"
#include "mods/api/ScriptObjects.h"

void LuaScriptHolder::Console(const std::string& line, bool error) {
    if (error) Debug::LogError(line);
    else Debug::Log(line);
    LuaConsoleMessageArgs args;
    args.Message = line;
    EventBus::DispatchEvent("OnLuaConsoleMessage", args);
}

SimpleModBlock* LuaScriptHolder::Block() const { return block_.get(); }

// Any status but Ok and SyntaxError counts as a runtime error. A message that already starts with
// the script path stays as it is ("a.lua:3: x"); another gets the path in front, so "stopped"
// becomes "a.lua: stopped".
void LuaScriptHolder::Report(LuaSandbox::Status status, const std::string& message) {
    if (status == LuaSandbox::Status::Ok) return;
    const char* prefix = status == LuaSandbox::Status::SyntaxError ? "LUA SYNTAX ERROR: " : "LUA RUNTIME ERROR: ";
    // Our own stop messages carry no position; name the script.
    const bool decorated = message.rfind(LuaScriptPath, 0) == 0;
    Console(prefix + (decorated ? message : LuaScriptPath + ": " + message), true);
}

void LuaScriptHolder::LoadScript(const std::string& scriptPath, const ModInfoJson& mod) {
    // The mod's own fields only: a copy of its whole block list per placed block grows with the
    // square of the mod's size.
    ModInfo = ModInfoJson{mod.name, mod.preview, mod.version, mod.author, mod.description, {}, mod._dirname};
    LuaScriptPath = scriptPath;
    // Set before Install is handed this host, so that Block() already answers while the API is
    // installed and the script's top level runs.
    block_ = Ref<SimpleModBlock>(GetComponent<SimpleModBlock>());
    LuaLimits limits;
    limits.instructionBudget = ModSettings::InstructionBudget;
    limits.memoryBytes = ModSettings::MemoryBytes;
    limits.frameMicroseconds = ModSettings::FrameMicroseconds;
    limits.stopsBeforeHalt = ModSettings::StopsBeforeHalt;
    // Shared because the callback below is stored in the sandbox and outlives this function; its
    // captured copy keeps the loader alive.
    auto loader = std::make_shared<ModScriptLoader>(ModInfo);
    try {
        sandbox_ = std::make_unique<LuaSandbox>(
            limits, [loader](std::string_view name) { return loader->LoadFile(name); },
            [](std::string_view line) { Console("LUA: " + std::string(line), false); });
    } catch (const std::exception& e) {
        // The assignment never happened, so on a first load sandbox_ stays null and later
        // callbacks are skipped.
        Console(std::string("LUA RUNTIME ERROR: ") + e.what(), true);
        return;
    }
    std::string message;
    sandbox_->SetFrame(Time::frameCount());
    // The API has to be in place before the file runs, since top-level code may use it; if
    // installing fails, the script is not run at all.
    const auto installed = sandbox_->RunC(&BMAPI::Install, this, &message);
    if (installed != LuaSandbox::Status::Ok) {
        Report(installed, message);
        return;
    }
    const auto status = sandbox_->RunFile(scriptPath, &message);
    // Deletes asked for by top-level code wait for the first callback: the block is still being made.
    if (status) Report(*status, message);
}

// The result is false unless the call sets it, so a skipped call reads the same as a script
// answering false. The frame number is refreshed before each call that reaches the sandbox.
bool LuaScriptHolder::CallFunctionWithErrorHandling(const char* name, const std::vector<LuaArg>& args) {
    // A script stopped for good said so once; its callbacks are skipped from then on.
    if (!sandbox_ || sandbox_->halted()) return false;
    sandbox_->SetFrame(Time::frameCount());
    std::string message;
    bool result = false;
    const auto status = sandbox_->CallGlobal(name, args, &message, nullptr, &result);
    Report(status, message);
    // Deletes a script asked for run now; they may destroy this host, so nothing follows.
    ScriptObjects::FlushDeletes();
    return result;
}

bool LuaScriptHolder::CanConnect(std::string_view otherName, int ownIndex, int otherIndex, bool isSecond) {
    // The name is copied into an owned string and the indices become doubles, giving the arguments
    // types a LuaArg takes.
    return CallFunctionWithErrorHandling(
        "canConnect", {std::string(otherName), double(ownIndex), double(otherIndex), isSecond});
}

void LuaScriptHolder::OnSignalReceived(bool value, const std::string& senderGuid, int pointNumber) {
    CallFunctionWithErrorHandling("onSignalReceived", {value, senderGuid, double(pointNumber)});
}

void LuaScriptHolder::OnInputRemoved(const std::string& senderGuid, int pointNumber) {
    CallFunctionWithErrorHandling("onInputRemoved", {senderGuid, double(pointNumber)});
}

void LuaScriptHolder::Send(const std::string& message) { CallFunctionWithErrorHandling("onMessage", {message}); }
void LuaScriptHolder::OnPlace() { CallFunctionWithErrorHandling("onPlace"); }
void LuaScriptHolder::OnButtonDown() { CallFunctionWithErrorHandling("onButtonDown"); }
void LuaScriptHolder::OnButtonUp() { CallFunctionWithErrorHandling("onButtonUp"); }
void LuaScriptHolder::OnButtonClick() { CallFunctionWithErrorHandling("onButtonClick"); }
void LuaScriptHolder::Start() { CallFunctionWithErrorHandling("start"); }
void LuaScriptHolder::Update() { CallFunctionWithErrorHandling("update"); }
void LuaScriptHolder::FixedUpdate() { CallFunctionWithErrorHandling("fixedUpdate"); }
