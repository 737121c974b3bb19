#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mods/detail/LuaSandbox.h"

namespace {

// A sandbox whose files are a map (names as the script gives them) and whose prints are kept.
struct Fixture {
    std::map<std::string, std::string> files;
    std::vector<std::string> printed;
    LuaSandbox sandbox;

    explicit Fixture(LuaLimits limits = {})
        : sandbox(
              limits,
              [this](std::string_view name) -> std::optional<std::string> {
                  const auto it = files.find(std::string(name));
                  if (it == files.end()) return std::nullopt;
                  return it->second;
              },
              [this](std::string_view line) { printed.emplace_back(line); }) {}

    LuaSandbox::Status Run(const std::string& code, std::string* message = nullptr) {
        std::string m;
        const auto s = sandbox.RunText(code, "test.lua", &m);
        if (message) *message = m;
        return s;
    }
};

LuaLimits Small() {
    LuaLimits l;
    l.instructionBudget = 200'000;
    l.memoryBytes = 4 << 20;
    return l;
}

TEST(LuaSandboxTest, EscapesFailAndTheStateGoesOn) {
    struct Case {
        const char* name;
        const char* code;
    };
    const Case cases[] = {
        {"io.open", "io.open('/etc/passwd')"},
        {"os.execute", "os.execute('true')"},
        {"os.remove", "os.remove('x')"},
        {"package.loadlib", "package.loadlib('libc.so.6', 'system')"},
        {"require outside", "require('../x')"},
        {"absolute dofile", "dofile('/etc/passwd')"},
        {"loadfile outside", "assert(loadfile('../secret.lua'))"},
        {"binary chunk", "assert(load(string.dump(function() return 1 end)))"},
        {"binary chunk, reader", "local s = string.dump(function() end) local done = false "
                                 "assert(load(function() if done then return nil end done = true return s end))"},
        {"debug library", "debug.sethook()"},
        {"collect through getmetatable", "getmetatable('').__index.dump = nil; io.write('x')"},
        {"endless loop", "while true do end"},
        {"endless loop in pcall", "while true do pcall(function() while true do end end) end"},
        {"endless loop in coroutine", "coroutine.wrap(function() while true do end end)()"},
        {"pcall around coroutine loop",
         "while true do pcall(coroutine.wrap(function() while true do end end)) end"},
        {"memory", "local t = {} for i = 1, 100 do t[i] = string.rep('x', 2^20) .. i end"},
        {"memory in one call", "local s = string.rep('x', 2^30)"},
        {"memory swallowed by pcall",
         "local t = {} while true do pcall(function() t[#t + 1] = string.rep('y', 2^20) .. #t end) end"},
    };
    Fixture f(Small());
    f.files["secret.lua"] = "return 1";
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(f.Run(c.code, &message), LuaSandbox::Status::RuntimeError) << c.name << ": " << message;
        EXPECT_EQ(f.Run("ok = 1 + 1"), LuaSandbox::Status::Ok) << "after " << c.name;
    }
    std::string message;
    f.Run("while true do end", &message);
    EXPECT_NE(message.find("instruction budget"), std::string::npos) << message;
    f.Run("local s = string.rep('x', 2^30)", &message);
    EXPECT_NE(message.find("memory limit"), std::string::npos) << message;
}

TEST(LuaSandboxTest, LibrariesOpenedOneByOne) {
    Fixture f;
    EXPECT_EQ(f.Run("assert(io == nil and package == nil and debug == nil)"), LuaSandbox::Status::Ok);
    EXPECT_EQ(f.Run("assert(os.execute == nil and os.getenv == nil and os.exit == nil and os.remove == nil)"),
              LuaSandbox::Status::Ok);
    EXPECT_EQ(f.Run("assert(type(os.time()) == 'number' and os.clock and os.date and os.difftime)"),
              LuaSandbox::Status::Ok);
    EXPECT_EQ(f.Run("assert(bit32.band(6, 3) == 2 and math.floor(1.5) == 1 and table.concat({1, 2}) == '12')"),
              LuaSandbox::Status::Ok);
    EXPECT_EQ(f.Run("local co = coroutine.create(function(a) coroutine.yield(a + 1) end) "
                    "local ok, v = coroutine.resume(co, 1) assert(ok and v == 2)"),
              LuaSandbox::Status::Ok);
    EXPECT_EQ(f.Run("assert(load('return 1 + 2')() == 3)"), LuaSandbox::Status::Ok) << "text load for expressions";
    EXPECT_EQ(f.Run("local env = {x = 5} assert(load('return x', 'e', 't', env)() == 5)"), LuaSandbox::Status::Ok);
}

TEST(LuaSandboxTest, FilesComeThroughTheReader) {
    Fixture f;
    f.files["lib.lua"] = "return {answer = 42}";
    f.files["side.lua"] = "count = (count or 0) + 1";
    EXPECT_EQ(f.Run("local m = require('lib') assert(m.answer == 42) assert(require('lib') == m)"),
              LuaSandbox::Status::Ok);
    EXPECT_EQ(f.Run("dofile('side.lua') dofile('side.lua') assert(count == 2)"), LuaSandbox::Status::Ok);
    EXPECT_EQ(f.Run("local fn, err = loadfile('none.lua') assert(fn == nil and err)"), LuaSandbox::Status::Ok);
}

TEST(LuaSandboxTest, PrintJoinsValuesIntoOneLine) {
    Fixture f;
    EXPECT_EQ(f.Run("print('a', 2, nil, true)"), LuaSandbox::Status::Ok);
    ASSERT_EQ(f.printed.size(), 1u);
    EXPECT_EQ(f.printed[0], "a\t2\tnil\ttrue");
}

TEST(LuaSandboxTest, SyntaxAndRuntimeErrorsAreTold) {
    Fixture f;
    std::string message;
    EXPECT_EQ(f.Run("x = = 1", &message), LuaSandbox::Status::SyntaxError);
    EXPECT_EQ(message.rfind("test.lua:1:", 0), 0u) << message;
    EXPECT_EQ(f.Run("error('boom')", &message), LuaSandbox::Status::RuntimeError);
    EXPECT_NE(message.find("boom"), std::string::npos);
    EXPECT_EQ(f.Run("error(setmetatable({}, {__tostring = function() while true do end end}))", &message),
              LuaSandbox::Status::RuntimeError);
    EXPECT_EQ(message, "(error object is a table value)") << "no metamethod runs outside the budget";
    EXPECT_EQ(f.Run("error(42)", &message), LuaSandbox::Status::RuntimeError);
    EXPECT_EQ(message, "test.lua:1: 42");
}

TEST(LuaSandboxTest, CallGlobalPassesArgumentsAndTruth) {
    Fixture f;
    ASSERT_EQ(f.Run("function canConnect(name, a, b, second) seen = {name, a, b, second} return name == 'Engine' end "
                    "function nothing() end"),
              LuaSandbox::Status::Ok);
    bool called = false, result = false;
    std::string message;
    EXPECT_EQ(f.sandbox.CallGlobal("canConnect", {std::string("Engine"), 1.0, 2.0, true}, &message, &called, &result),
              LuaSandbox::Status::Ok);
    EXPECT_TRUE(called && result);
    EXPECT_EQ(f.Run("assert(seen[1] == 'Engine' and seen[2] == 1 and seen[3] == 2 and seen[4] == true)"),
              LuaSandbox::Status::Ok);
    f.sandbox.CallGlobal("nothing", {}, &message, &called, &result);
    EXPECT_TRUE(called);
    EXPECT_FALSE(result) << "nil refuses";
    f.sandbox.CallGlobal("undefined", {}, &message, &called, &result);
    EXPECT_FALSE(called);
    f.Run("notAFunction = 5");
    EXPECT_EQ(f.sandbox.CallGlobal("notAFunction", {}, &message), LuaSandbox::Status::RuntimeError);
}

TEST(LuaSandboxTest, JsonRoundTripAndLimits) {
    Fixture f;
    std::string m;
    EXPECT_EQ(f.Run("local t = json.decode('{\"a\": [1, 2, {\"b\": \"\\\\u00e9\"}], \"n\": null, \"t\": true}') "
                    "assert(t.a[1] == 1 and t.a[3].b == '\\195\\169' and t.n == nil and t.t == true) "
                    "local back = json.decode(json.encode(t)) assert(back.a[2] == 2 and back.a[3].b == t.a[3].b)", &m),
              LuaSandbox::Status::Ok) << m;
    EXPECT_EQ(f.Run("assert(json.encode({1, 2, 3}) == '[1,2,3]')"), LuaSandbox::Status::Ok);
    struct Case {
        const char* name;
        const char* code;
    };
    const Case bad[] = {
        {"deep decode", "json.decode(string.rep('[', 100000))"},
        {"deep encode", "local t = {} local c = t for i = 1, 1000 do c[1] = {} c = c[1] end json.encode(t)"},
        {"cycle", "local t = {} t[1] = t json.encode(t)"},
        {"non-finite", "json.encode({1/0})"},
        {"function", "json.encode({f = print})"},
        {"trailing text", "json.decode('[1] x')"},
        {"bad escape", "json.decode('\"\\\\q\"')"},
    };
    for (const Case& c : bad) EXPECT_EQ(f.Run(c.code), LuaSandbox::Status::RuntimeError) << c.name;
}

}  // namespace

namespace {

TEST(LuaSandboxTest, FinalizersAreRefused) {
    // Lua runs __gc with hooks off: a spinning finalizer would hang the game beyond any budget.
    auto f = std::make_unique<Fixture>(Small());
    std::string message;
    EXPECT_EQ(f->Run("keep = setmetatable({}, {__gc = function() while true do end end})", &message),
              LuaSandbox::Status::RuntimeError);
    EXPECT_NE(message.find("__gc"), std::string::npos) << message;
    EXPECT_EQ(f->Run("local mt = {} local t = setmetatable({}, mt) mt.__gc = function() while true do end end "
                     "t = nil collectgarbage()"),
              LuaSandbox::Status::Ok)
        << "a __gc added afterwards never marks the table";
    EXPECT_EQ(f->Run("local t = setmetatable({}, {__index = {a = 1}}) assert(t.a == 1)"), LuaSandbox::Status::Ok);
    f.reset();
}

}  // namespace
