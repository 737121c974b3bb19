#include "mods/detail/LuaSandbox.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "mods/detail/LuaJson.h"
#include "mods/detail/LuaPatterns.h"
#include "mods/detail/LuaTableSort.h"

namespace {

constexpr int kHookStep = 1000;
constexpr std::size_t kAnchorBytes = 4096;  // room a callback name kept in the registry may take
constexpr const char* kBudgetText = "script stopped: instruction budget used up";
constexpr const char* kMemoryText = "script stopped: memory limit reached";
constexpr const char* kTimeText = "script stopped: time limit of this frame used up";
constexpr const char* kHaltedText = "script stopped for good: it kept running into its limits";
constexpr std::int64_t kStopChainMicroseconds = 1'000'000;

// The coarse clock (a few milliseconds a tick) costs a few nanoseconds where the fine one costs tens,
// twice a call; a call's measured time is then a tick or nothing, which sums to the true time over
// many calls, and a deadline is met at most a tick late.
std::int64_t NowMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return std::int64_t(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}

// Base functions, then the members of each library table. Nothing else survives the opening.
const std::vector<std::string_view> kReachable = {
    "_G", "_VERSION", "assert", "collectgarbage", "dofile", "error", "getmetatable", "ipairs", "load",
    "loadfile", "loadstring", "next", "pairs", "pcall", "print", "rawequal", "rawget", "rawlen", "rawset",
    "require", "select", "setmetatable", "tonumber", "tostring", "type", "unpack", "xpcall",
    "bit32", "bit32.arshift", "bit32.band", "bit32.bnot", "bit32.bor", "bit32.btest", "bit32.bxor",
    "bit32.extract", "bit32.lrotate", "bit32.lshift", "bit32.replace", "bit32.rrotate", "bit32.rshift",
    "coroutine", "coroutine.create", "coroutine.resume", "coroutine.running", "coroutine.status",
    "coroutine.wrap", "coroutine.yield",
    "json", "json.decode", "json.encode",
    "math", "math.abs", "math.acos", "math.asin", "math.atan", "math.atan2", "math.ceil", "math.cos",
    "math.cosh", "math.deg", "math.exp", "math.floor", "math.fmod", "math.frexp", "math.huge", "math.ldexp",
    "math.log", "math.log10", "math.max", "math.min", "math.modf", "math.pi", "math.pow", "math.rad",
    "math.random", "math.randomseed", "math.sin", "math.sinh", "math.sqrt", "math.tan", "math.tanh",
    "os", "os.clock", "os.date", "os.difftime", "os.time",
    "string", "string.byte", "string.char", "string.find", "string.format", "string.gmatch", "string.gsub",
    "string.len", "string.lower", "string.match", "string.rep", "string.reverse", "string.sub", "string.upper",
    "table", "table.concat", "table.insert", "table.maxn", "table.pack", "table.remove", "table.sort",
    "table.unpack",
};

bool IsReachable(std::string_view name) {
    return std::find(kReachable.begin(), kReachable.end(), name) != kReachable.end();
}

// Text of an error value without running metamethods.
void ErrorText(lua_State* L, int index, std::string* out) {
    if (!out) return;
    if (lua_type(L, index) == LUA_TSTRING) {
        std::size_t len = 0;
        const char* s = lua_tolstring(L, index, &len);
        out->assign(s, len);
    } else if (lua_type(L, index) == LUA_TNUMBER) {
        // Formatted here: converting in place would allocate outside a protected call.
        char text[64];
        std::snprintf(text, sizeof text, "%.14g", lua_tonumber(L, index));
        *out = text;
    } else {
        *out = std::string("(error object is a ") + luaL_typename(L, index) + " value)";
    }
}

void OpenInto(lua_State* L, const char* name, lua_CFunction open) {
    luaL_requiref(L, name, open, 1);
    lua_pop(L, 1);
}

int gNesting = 0;  // host calls in progress over every state (main thread only)
// The deadline of the innermost host call in progress over every state (0: none). A call into another
// script from inside one (a build running the new block's onPlace, a message) keeps to it, so nesting
// cannot multiply a frame's time.
std::int64_t gActiveDeadline = 0;

}  // namespace

struct LuaSandbox::Request {
    enum class Kind { Text, Global, C } kind = Kind::Text;
    int (*fn)(lua_State*) = nullptr;
    void* ud = nullptr;
    const char* text = nullptr;
    std::size_t length = 0;
    const char* chunkName = nullptr;
    const char* global = nullptr;
    const std::vector<LuaArg>* args = nullptr;
    bool syntaxError = false;
    bool called = false;
    bool result = false;
    bool anchorName = false;  // keep `global` in the registry for the next calls
    int nameRef = LUA_NOREF;
};

LuaSandbox::LuaSandbox(LuaLimits limits, FileReader reader, Printer printer)
    : limits_(limits), reader_(std::move(reader)), printer_(std::move(printer)) {
    L_ = lua_newstate(&LuaSandbox::Alloc, this);
    if (!L_) throw std::runtime_error("cannot create a Lua state");
    lua_atpanic(L_, [](lua_State* L) -> int {
        // Only reached by a host bug (an unprotected call); never continue past it.
        std::fprintf(stderr, "Lua panic: %s\n", lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
        std::abort();
    });
    // Libraries are opened inside a protected call: opening allocates.
    lua_pushcfunction(L_, [](lua_State* L) -> int {
        static_cast<LuaSandbox*>(lua_touserdata(L, 1))->OpenLibraries();
        return 0;
    });
    lua_pushlightuserdata(L_, this);
    if (lua_pcall(L_, 1, 0, 0) != LUA_OK) {
        lua_close(L_);
        L_ = nullptr;
        throw std::runtime_error("cannot open the Lua libraries");
    }
    lua_sethook(L_, &LuaSandbox::Hook, LUA_MASKCOUNT, kHookStep);
}

LuaSandbox::~LuaSandbox() {
    closing_ = true;
    if (!L_) return;
    lua_close(L_);
}

int LuaSandbox::nesting() { return gNesting; }

LuaSandbox* LuaSandbox::Of(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return static_cast<LuaSandbox*>(ud);
}

void* LuaSandbox::Alloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
    auto* self = static_cast<LuaSandbox*>(ud);
    const std::size_t old = ptr ? osize : 0;
    if (nsize == 0) {
        std::free(ptr);
        self->memoryUsed_ -= old;
        return nullptr;
    }
    if (nsize > old && !self->closing_ && self->memoryUsed_ - old + nsize > self->limits_.memoryBytes) {
        if (!self->memoryStopped_ && self->L_) {
            self->memoryStopped_ = true;
            lua_sethook(self->L_, &LuaSandbox::Hook, LUA_MASKCOUNT, 1);
        }
        return nullptr;
    }
    void* p = std::realloc(ptr, nsize);
    if (!p) return nullptr;
    self->memoryUsed_ = self->memoryUsed_ - old + nsize;
    return p;
}

const std::vector<std::string_view>& LuaSandbox::Reachable() { return kReachable; }

bool LuaSandbox::PastDeadline() {
    if (deadline_ == 0 || NowMicroseconds() < deadline_) return false;
    timeStopped_ = true;
    return true;
}

bool LuaSandbox::Charge(std::int64_t steps) {
    if (stopped()) return false;
    instructionsUsed_ += steps;
    if (instructionsUsed_ > limits_.instructionBudget) {
        budgetStopped_ = true;
        return false;
    }
    return !PastDeadline();
}

const char* LuaSandbox::StopText() const {
    if (memoryStopped_) return kMemoryText;
    if (timeStopped_) return kTimeText;
    return kBudgetText;
}

int LuaSandbox::RaiseStop(lua_State* L) {
    LuaSandbox* self = Of(L);
    // From now on every instruction of every thread raises until the host call ends.
    lua_sethook(L, &LuaSandbox::Hook, LUA_MASKCOUNT, 1);
    if (L != self->L_) lua_sethook(self->L_, &LuaSandbox::Hook, LUA_MASKCOUNT, 1);
    return luaL_error(L, "%s", self->StopText());
}

void LuaSandbox::Hook(lua_State* L, lua_Debug*) {
    LuaSandbox* self = Of(L);
    // A coroutine that ends before its own count runs out is never counted; the clock still is.
    if (!self->stopped() && self->Charge(kHookStep)) return;
    RaiseStop(L);
}

void LuaSandbox::SetFrame(std::int64_t frame) { frame_ = frame; }

void LuaSandbox::ResetStops() {
    instructionsUsed_ = 0;
    budgetStopped_ = false;
    memoryStopped_ = false;
    timeStopped_ = false;
    deadline_ = 0;
    lua_sethook(L_, &LuaSandbox::Hook, LUA_MASKCOUNT, kHookStep);
}

void LuaSandbox::BeginCall() {
    ResetStops();
    ++calls_;
    if (limits_.frameMicroseconds <= 0) return;  // time unchecked: no clock read at all
    callStart_ = NowMicroseconds();
    // Without frames from the host every call is a frame of its own.
    if (frame_ < 0 || frame_ != budgetFrame_) {
        budgetFrame_ = frame_ < 0 ? -2 : frame_;
        frameSpent_ = 0;
    }
    deadline_ = callStart_ + std::max<std::int64_t>(limits_.frameMicroseconds - frameSpent_, 0);
    if (deadline_ == callStart_) timeStopped_ = true;  // the frame's time is used up: refused
}

void LuaSandbox::NoteStop(std::int64_t now) {
    const std::int64_t frame = frame_ < 0 ? lastStopFrame_ + 1 : frame_;
    if (frame == lastStopFrame_) return;  // one count per frame
    const bool chained = stopsInARow_ > 0 && now - lastStopTime_ <= kStopChainMicroseconds;
    stopsInARow_ = chained ? stopsInARow_ + 1 : 1;
    lastStopFrame_ = frame;
    lastStopTime_ = now;
    if (limits_.stopsBeforeHalt > 0 && stopsInARow_ >= limits_.stopsBeforeHalt) halted_ = true;
}

void LuaSandbox::SetError(const char* text) noexcept {
    try {
        error_ = text;
    } catch (...) {
        error_.clear();
    }
}

int LuaSandbox::RaiseLastError(lua_State* L) {
    LuaSandbox* self = Of(L);
    lua_pushlstring(L, self->error_.data(), self->error_.size());
    return lua_error(L);
}

void LuaSandbox::OpenLibraries() {
    lua_State* L = L_;
    OpenInto(L, "_G", luaopen_base);
    OpenInto(L, LUA_STRLIBNAME, luaopen_string);
    OpenInto(L, LUA_TABLIBNAME, luaopen_table);
    OpenInto(L, LUA_MATHLIBNAME, luaopen_math);
    OpenInto(L, LUA_BITLIBNAME, luaopen_bit32);
    OpenInto(L, LUA_COLIBNAME, luaopen_coroutine);

    // os: the clock functions only, copied out of a library table that is then dropped.
    luaopen_os(L);
    lua_createtable(L, 0, 4);
    for (const char* name : {"time", "clock", "date", "difftime"}) {
        lua_getfield(L, -2, name);
        lua_setfield(L, -2, name);
    }
    lua_setglobal(L, "os");
    lua_pop(L, 1);

    // The file and loading functions of the base library go through the mod's own reader.
    // Lua 5.2 runs bytecode unverified: a crafted binary chunk takes the process over. Both loaders
    // take text only.
    lua_getglobal(L, "load");
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, &LuaSandbox::SafeLoad, 1);
    lua_setglobal(L, "load");
    lua_pushcclosure(L, &LuaSandbox::SafeLoad, 1);
    lua_setglobal(L, "loadstring");
    // Pattern matching backtracks without bound inside one C call: the bounded matcher instead.
    lua_getglobal(L, LUA_STRLIBNAME);
    LuaPatterns::Open(L);
    lua_pop(L, 1);
    // So does sorting without a comparator.
    lua_getglobal(L, LUA_TABLIBNAME);
    LuaTableSort::Open(L);
    lua_pop(L, 1);
    lua_pushcfunction(L, &LuaSandbox::LoadFile);
    lua_setglobal(L, "loadfile");
    lua_pushcfunction(L, &LuaSandbox::DoFile);
    lua_setglobal(L, "dofile");
    lua_pushcfunction(L, &LuaSandbox::Require);
    lua_setglobal(L, "require");
    lua_pushcfunction(L, &LuaSandbox::Print);
    lua_setglobal(L, "print");
    // Finalizers run with hooks switched off, beyond the budget: scripts may not set them.
    lua_getglobal(L, "setmetatable");
    lua_pushcclosure(L, &LuaSandbox::SafeSetMetatable, 1);
    lua_setglobal(L, "setmetatable");
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, "bm.loaded");

    LuaJson::Open(L);
    lua_setglobal(L, "json");
    KeepOnlyReachable();
}

// Drops every global and library member kReachable does not name (a newer or differently built Lua
// may bring more), then checks that each loader is ours. Runs inside the opening's protected call:
// no C++ object with a destructor lives across the Lua calls here.
void LuaSandbox::KeepOnlyReachable() {
    lua_State* L = L_;
    const auto prune = [L](const char* prefix) {
        char name[64];
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            lua_pop(L, 1);
            bool keep = false;
            if (lua_type(L, -1) == LUA_TSTRING) {
                std::size_t len = 0;
                const char* key = lua_tolstring(L, -1, &len);
                const std::size_t at = std::strlen(prefix);
                if (at + len < sizeof name) {
                    std::memcpy(name, prefix, at);
                    std::memcpy(name + at, key, len);
                    keep = IsReachable(std::string_view(name, at + len));
                }
            }
            if (!keep) {
                lua_pushvalue(L, -1);
                lua_pushnil(L);
                lua_rawset(L, -4);
            }
        }
    };
    lua_pushglobaltable(L);
    prune("");
    for (const char* library : {"bit32.", "coroutine.", "json.", "math.", "os.", "string.", "table."}) {
        lua_pushlstring(L, library, std::strlen(library) - 1);
        lua_rawget(L, -2);
        if (lua_istable(L, -1)) prune(library);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    const std::pair<const char*, lua_CFunction> loaders[] = {{"load", &LuaSandbox::SafeLoad},
                                                             {"loadstring", &LuaSandbox::SafeLoad},
                                                             {"loadfile", &LuaSandbox::LoadFile},
                                                             {"dofile", &LuaSandbox::DoFile},
                                                             {"require", &LuaSandbox::Require}};
    for (const auto& [name, fn] : loaders) {
        lua_getglobal(L, name);
        if (lua_tocfunction(L, -1) != fn) luaL_error(L, "the sandbox's %s is not in place", name);
        lua_pop(L, 1);
    }
}

int LuaSandbox::SafeLoad(lua_State* L) {
    // load(chunk [, chunkname [, mode [, env]]]) with mode forced to text; a passed env stays passed.
    const int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    if (n >= 2) lua_pushvalue(L, 2);
    else lua_pushnil(L);
    lua_pushliteral(L, "t");
    if (n >= 4) lua_pushvalue(L, 4);
    lua_call(L, n >= 4 ? 4 : 3, LUA_MULTRET);
    return lua_gettop(L) - n;
}

int LuaSandbox::SafeSetMetatable(lua_State* L) {
    if (lua_istable(L, 2)) {
        lua_pushliteral(L, "__gc");
        lua_rawget(L, 2);
        const bool finalizer = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (finalizer) return luaL_error(L, "__gc metamethods are not allowed in mod scripts");
    }
    const int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    return lua_gettop(L);
}

// Loads the file named at `nameIndex` through the reader; pushes the chunk, or nil and a message.
int LuaSandbox::LoadNamed(lua_State* L, int nameIndex) {
    std::size_t len = 0;
    const char* name = luaL_checklstring(L, nameIndex, &len);
    LuaSandbox* self = Of(L);
    bool found = false;
    if (!self->Guard([&] {
            auto text = self->reader_ ? self->reader_(std::string_view(name, len)) : std::nullopt;
            if (text) {
                self->scratch = std::move(*text);
                found = true;
            }
        })) {
        return RaiseLastError(L);
    }
    if (!found) {
        lua_pushnil(L);
        lua_pushfstring(L, "cannot open %s", name);
        return 2;
    }
    lua_pushlstring(L, self->scratch.data(), self->scratch.size());
    self->scratch.clear();
    std::size_t textLen = 0;
    const char* text = lua_tolstring(L, -1, &textLen);
    lua_pushfstring(L, "@%s", name);
    const char* chunkName = lua_tostring(L, -1);
    if (luaL_loadbufferx(L, text, textLen, chunkName, "t") != LUA_OK) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    return 1;
}

int LuaSandbox::LoadFile(lua_State* L) { return LoadNamed(L, 1); }

int LuaSandbox::DoFile(lua_State* L) {
    const int base = lua_gettop(L);
    if (LoadNamed(L, 1) == 2) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

int LuaSandbox::Require(lua_State* L) {
    luaL_checkstring(L, 1);
    lua_settop(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, "bm.loaded");
    lua_pushvalue(L, 1);
    lua_rawget(L, 2);
    if (lua_toboolean(L, -1)) return 1;
    lua_pop(L, 1);
    // "name" reads "name.lua"; a name that already ends so is taken as it is.
    std::size_t len = 0;
    const char* name = lua_tolstring(L, 1, &len);
    if (len < 4 || std::strcmp(name + len - 4, ".lua") != 0) {
        lua_pushfstring(L, "%s.lua", name);
    } else {
        lua_pushvalue(L, 1);
    }
    if (LoadNamed(L, 3) == 2) return luaL_error(L, "module '%s' not found: %s", name, lua_tostring(L, -1));
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushboolean(L, 1);
    }
    lua_pushvalue(L, 1);
    lua_pushvalue(L, -2);
    lua_rawset(L, 2);
    return 1;
}

int LuaSandbox::Print(lua_State* L) {
    // One line for all values, tab-separated, as the stock print joins them.
    const int n = lua_gettop(L);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) luaL_addchar(&b, '\t');
        luaL_tolstring(L, i, nullptr);
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    std::size_t len = 0;
    const char* line = lua_tolstring(L, -1, &len);
    LuaSandbox* self = Of(L);
    if (!self->Guard([&] {
            if (self->printer_) self->printer_(std::string_view(line, len));
        })) {
        return RaiseLastError(L);
    }
    return 0;
}

int LuaSandbox::Protected(lua_State* L) {
    auto* request = static_cast<Request*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    if (request->kind == Request::Kind::C) {
        lua_pushcfunction(L, request->fn);
        lua_pushlightuserdata(L, request->ud);
        lua_call(L, 1, 0);
        return 0;
    }
    if (request->kind == Request::Kind::Text) {
        if (luaL_loadbufferx(L, request->text, request->length, request->chunkName, "t") != LUA_OK) {
            request->syntaxError = true;
            return lua_error(L);
        }
        lua_call(L, 0, 0);
        return 0;
    }
    if (request->anchorName) {
        lua_pushstring(L, request->global);
        request->nameRef = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    lua_getglobal(L, request->global);
    if (lua_isnil(L, -1)) return 0;
    request->called = true;
    const int n = int(request->args->size());
    luaL_checkstack(L, n, "too many arguments");
    for (const LuaArg& arg : *request->args) {
        if (std::holds_alternative<bool>(arg)) lua_pushboolean(L, std::get<bool>(arg));
        else if (std::holds_alternative<double>(arg)) lua_pushnumber(L, std::get<double>(arg));
        else if (const auto* s = std::get_if<std::string>(&arg)) lua_pushlstring(L, s->data(), s->size());
        else lua_pushnil(L);
    }
    lua_call(L, n, 1);
    request->result = lua_toboolean(L, -1);
    return 0;
}

LuaSandbox::Status LuaSandbox::Run(Request& request, std::string* message) {
    if (gNesting >= kMaxNesting) {
        if (message) *message = "script calls nested too deeply";
        return Status::RuntimeError;
    }
    if (halted_) {
        if (message) *message = kHaltedText;
        return Status::RuntimeError;
    }
    // The budget is per call from the game: a call nested inside another of this state shares it.
    if (depth_ == 0) {
        BeginCall();
        if (timeStopped_) {
            NoteStop(callStart_);
            if (message) *message = halted_ ? kHaltedText : kTimeText;
            ResetStops();
            return Status::RuntimeError;
        }
    }
    const std::int64_t outerDeadline = gActiveDeadline;
    if (depth_ == 0 && outerDeadline != 0 && (deadline_ == 0 || outerDeadline < deadline_)) deadline_ = outerDeadline;
    if (deadline_ != 0) gActiveDeadline = deadline_;
    ++depth_;
    ++gNesting;
    const int top = lua_gettop(L_);
    if (beforeCall_) beforeCall_(L_, beforeCallUd_);
    int argCount = 0;
    int rc = LUA_OK;
    const Lookup lookup = request.kind == Request::Kind::Global ? PushCallback(request, &argCount) : Lookup::Protected;
    if (lookup == Lookup::Pushed) {
        request.called = true;
        rc = lua_pcall(L_, argCount, 1, 0);
        if (rc == LUA_OK) request.result = lua_toboolean(L_, -1);
    } else if (lookup == Lookup::Protected) {
        lua_pushcfunction(L_, &LuaSandbox::Protected);
        lua_pushlightuserdata(L_, &request);
        rc = lua_pcall(L_, 1, 0, 0);
    }
    // (Nested calls may both have asked to keep one name: then one slot holds it twice.)
    if (request.nameRef != LUA_NOREF && callbackNameCount_ < int(callbackNames_.size())) {
        CallbackName& kept = callbackNames_[std::size_t(callbackNameCount_++)];
        std::strcpy(kept.text, request.global);
        kept.ref = request.nameRef;
    }
    gActiveDeadline = outerDeadline;
    Status status = Status::Ok;
    if (rc != LUA_OK) {
        status = request.syntaxError ? Status::SyntaxError : Status::RuntimeError;
        if (stopped()) {
            if (message) *message = StopText();
        } else if (rc == LUA_ERRMEM) {
            if (message) *message = kMemoryText;
        } else {
            ErrorText(L_, -1, message);
        }
    }
    lua_settop(L_, top);
    --gNesting;
    if (--depth_ == 0) {
        const std::int64_t now = limits_.frameMicroseconds > 0 ? NowMicroseconds() : 0;
        frameSpent_ += now - callStart_;
        if (stopped() || rc == LUA_ERRMEM) {
            NoteStop(now);
            if (halted_ && message) *message = std::string(kHaltedText) + " (" + StopText() + ")";
        }
        ResetStops();
    }
    return status;
}

// Finds the callback outside a protected call where nothing there can raise: its name is kept in the
// registry, the global is a plain field of the global table (or absent from it, and _G has no
// metatable whose __index would run script code) and no argument needs an allocation. Otherwise the
// stack is left as it was, and a name not kept yet is asked to be kept by the protected call.
LuaSandbox::Lookup LuaSandbox::PushCallback(Request& request, int* argCount) {
    int ref = LUA_NOREF;
    for (int i = 0; i < callbackNameCount_; ++i) {
        const char* kept = callbackNames_[std::size_t(i)].text;
        if (kept[0] == request.global[0] && std::strcmp(kept, request.global) == 0) {
            ref = callbackNames_[std::size_t(i)].ref;
            break;
        }
    }
    if (ref == LUA_NOREF) {
        // Keeping it allocates a little: never where that could be what meets the memory cap.
        request.anchorName = callbackNameCount_ < int(callbackNames_.size()) &&
                             std::strlen(request.global) < sizeof callbackNames_[0].text &&
                             memoryUsed_ + kAnchorBytes <= limits_.memoryBytes;
        return Lookup::Protected;
    }
    for (const LuaArg& arg : *request.args)
        if (std::holds_alternative<std::string>(arg)) return Lookup::Protected;
    const int n = int(request.args->size());
    if (!lua_checkstack(L_, n + 3)) return Lookup::Protected;
    lua_rawgeti(L_, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, ref);
    lua_rawget(L_, -2);
    if (lua_isnil(L_, -1)) {
        const bool plain = lua_getmetatable(L_, -2) == 0;
        lua_pop(L_, plain ? 2 : 3);
        return plain ? Lookup::Absent : Lookup::Protected;
    }
    // The global table stays below the function; the call's end clears the stack to where it was.
    for (const LuaArg& arg : *request.args) {
        if (const auto* b = std::get_if<bool>(&arg)) lua_pushboolean(L_, *b);
        else if (const auto* d = std::get_if<double>(&arg)) lua_pushnumber(L_, *d);
        else lua_pushnil(L_);
    }
    *argCount = n;
    return Lookup::Pushed;
}

LuaSandbox::Status LuaSandbox::RunC(int (*fn)(lua_State*), void* ud, std::string* message) {
    Request request;
    request.kind = Request::Kind::C;
    request.fn = fn;
    request.ud = ud;
    return Run(request, message);
}

LuaSandbox::Status LuaSandbox::RunText(std::string_view text, std::string_view chunkName, std::string* message) {
    const std::string name = "@" + std::string(chunkName);
    Request request;
    request.text = text.data();
    request.length = text.size();
    request.chunkName = name.c_str();
    return Run(request, message);
}

std::optional<LuaSandbox::Status> LuaSandbox::RunFile(std::string_view name, std::string* message) {
    std::optional<std::string> text;
    if (reader_) text = reader_(name);
    if (!text) return std::nullopt;
    return RunText(*text, name, message);
}

LuaSandbox::Status LuaSandbox::CallGlobal(const char* name, const std::vector<LuaArg>& args, std::string* message,
                                          bool* called, bool* result) {
    Request request;
    request.kind = Request::Kind::Global;
    request.global = name;
    request.args = &args;
    const Status status = Run(request, message);
    if (called) *called = request.called;
    if (result) *result = status == Status::Ok && request.result;
    return status;
}
