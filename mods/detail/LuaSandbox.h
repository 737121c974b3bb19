#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct lua_State;

// Limits of one script's interpreter; they come from settings.
struct LuaLimits {
    std::int64_t instructionBudget = 20'000'000;  // per call from the host
    std::size_t memoryBytes = std::size_t{64} << 20;
    // Wall-clock time all of a script's calls in one frame may take together (each call's deadline);
    // 0 leaves time unchecked.
    std::int64_t frameMicroseconds = 30'000;
    // A script stopped by a limit in this many frames, each stop within a second of the one before,
    // is stopped for good: its calls are refused from then on.
    int stopsBeforeHalt = 3;
};

// A value the host hands to a script callback.
using LuaArg = std::variant<std::monostate, bool, double, std::string>;

// One Lua interpreter with the mod sandbox: only base, string, table, math, bit32, coroutine and
// os.time/clock/date/difftime, and after opening every table is cut down to the names of
// kReachable; `load` and `loadstring` take text only (Lua does not verify bytecode) and
// string.dump is gone; no __gc finalizers (Lua runs them with hooks off, out of the budget's
// reach); loadfile, dofile and require read through the file callback; a depth-limited `json`
// table; string patterns go through LuaPatterns, which charges its steps to the budget. Every
// entry from C++ is a lua_pcall, with an instruction budget and a wall-clock deadline (both in the
// count hook) and a memory cap (allocator). Once one runs out the state is "stopped" for the rest
// of that call: the hook raises again at the next instruction, so a script's own pcall or a
// coroutine cannot swallow it.
//
// Lua errors longjmp: the C functions here keep no C++ object with a destructor alive across a
// call that may raise, and run C++ code only inside Guard (exceptions become Lua errors).
class LuaSandbox {
public:
    enum class Status { Ok, SyntaxError, RuntimeError };
    // Every name a script can reach: "name" for a global, "table.name" for a library member.
    static const std::vector<std::string_view>& Reachable();
    using FileReader = std::function<std::optional<std::string>(std::string_view name)>;
    using Printer = std::function<void(std::string_view line)>;

    LuaSandbox(LuaLimits limits, FileReader reader, Printer printer);
    ~LuaSandbox();
    LuaSandbox(const LuaSandbox&) = delete;
    LuaSandbox& operator=(const LuaSandbox&) = delete;

    lua_State* state() const { return L_; }

    // Reads `name` through the file reader and runs it. nullopt when the reader has no such file.
    std::optional<Status> RunFile(std::string_view name, std::string* message);
    // Runs text as a chunk (tests, benchmark).
    Status RunText(std::string_view text, std::string_view chunkName, std::string* message);
    // Calls the global `name` when it holds a value; `result` gets a truthy test of its first result.
    // A nil global is Ok without a call (`called` false).
    Status CallGlobal(const char* name, const std::vector<LuaArg>& args, std::string* message, bool* called = nullptr,
                      bool* result = nullptr);

    // Runs a C function in protected mode with `ud` as its one light-userdata argument (setting
    // globals, pushing wrappers: anything that allocates).
    Status RunC(int (*fn)(lua_State*), void* ud, std::string* message);

    // Host calls nest (a script's output reaching another script's input); deeper than this, or
    // than kMaxNesting over all states, a call is refused as a runtime error.
    static constexpr int kMaxNesting = 32;
    // Host calls in progress over every state.
    static int nesting();

    // The host's frame number: calls of one frame share LuaLimits::frameMicroseconds. Without it each
    // call from the host counts as a frame of its own.
    void SetFrame(std::int64_t frame);
    // Runs `fn(state, ud)` before every call into the state, outside a protected call: it may only
    // do what cannot raise (raw reads, and raw writes of fields that exist).
    void SetBeforeCall(void (*fn)(lua_State*, void*), void* ud) {
        beforeCall_ = fn;
        beforeCallUd_ = ud;
    }
    // Changes the time all calls of a frame share (0: unchecked) from the next call on.
    void SetFrameMicroseconds(std::int64_t microseconds) { limits_.frameMicroseconds = microseconds; }
    // Charges work done inside a C function (pattern steps) to the call's budget and checks the
    // deadline; false once the call is stopped (the caller then raises through RaiseStop).
    bool Charge(std::int64_t steps);
    // Raises the stop of the call in progress (never returns).
    static int RaiseStop(lua_State* L);

    // Host calls begun so far (nested ones belong to the call they run in).
    std::uint64_t calls() const { return calls_; }
    std::size_t memoryUsed() const { return memoryUsed_; }
    bool stopped() const { return budgetStopped_ || memoryStopped_ || timeStopped_; }
    // Stopped for good: it kept running into its limits; every later call is refused.
    bool halted() const { return halted_; }

    // The sandbox of a state (any of its threads).
    static LuaSandbox* Of(lua_State* L);

    // Runs `f` with C++ exceptions caught; false and the reason in lastError() on a throw.
    template <class F>
    bool Guard(F&& f) noexcept {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            SetError(e.what());
        } catch (...) {
            SetError("unknown error");
        }
        return false;
    }
    // Raises the text of the last Guard failure as a Lua error (never returns).
    static int RaiseLastError(lua_State* L);

    // Host-owned scratch text a binding may fill inside Guard and push afterwards.
    std::string scratch;

private:
    struct Request;
    static void* Alloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize);
    static void Hook(lua_State* L, struct lua_Debug* ar);
    static int Protected(lua_State* L);
    static int LoadFile(lua_State* L);
    static int DoFile(lua_State* L);
    static int Require(lua_State* L);
    static int SafeLoad(lua_State* L);
    static int SafeSetMetatable(lua_State* L);
    static int Print(lua_State* L);
    static int LoadNamed(lua_State* L, int nameIndex);

    Status Run(Request& request, std::string* message);
    enum class Lookup { Pushed, Absent, Protected };
    Lookup PushCallback(Request& request, int* argCount);
    void OpenLibraries();
    void KeepOnlyReachable();
    void BeginCall();
    void ResetStops();
    void NoteStop(std::int64_t now);
    bool PastDeadline();
    const char* StopText() const;
    void SetError(const char* text) noexcept;

    LuaLimits limits_;
    FileReader reader_;
    Printer printer_;
    lua_State* L_ = nullptr;
    std::size_t memoryUsed_ = 0;
    std::int64_t instructionsUsed_ = 0;
    bool budgetStopped_ = false;
    bool memoryStopped_ = false;
    bool timeStopped_ = false;
    bool halted_ = false;
    std::int64_t deadline_ = 0;        // steady-clock microseconds; 0: none
    std::int64_t callStart_ = 0;
    std::int64_t frame_ = -1;          // -1: the host gives no frames
    std::int64_t budgetFrame_ = -2;    // the frame frameSpent_ belongs to
    std::int64_t frameSpent_ = 0;      // microseconds
    std::int64_t lastStopFrame_ = -2;
    std::int64_t lastStopTime_ = 0;
    int stopsInARow_ = 0;
    std::uint64_t calls_ = 0;
    bool closing_ = false;
    int depth_ = 0;
    std::string error_;
    // Callback names kept as strings in the registry (made in a protected call), so finding a callback
    // again neither interns its name nor can raise: it is called by one lua_pcall.
    struct CallbackName {
        char text[32];
        int ref;
    };
    std::array<CallbackName, 16> callbackNames_{};
    int callbackNameCount_ = 0;
    void (*beforeCall_)(lua_State*, void*) = nullptr;
    void* beforeCallUd_ = nullptr;
};
