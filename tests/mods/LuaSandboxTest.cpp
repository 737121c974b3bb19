/*
 * Runs short Lua scripts in a LuaSandbox and checks the status, the message, the files asked for
 * and the lines printed. A fixture supplies the files and keeps the prints, while two helpers set
 * the limits so that a chosen one, instructions, memory or time, is what stops a script. Scripts
 * run in one fixture share a Lua state, so later ones see the globals of earlier ones, and a
 * stopped script has to leave that state usable. The last tests also use Lua's C API, to call one
 * sandbox from another and to compare results with a stock state.
 */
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
    // Declared last and so destroyed first, while the map and the list its callbacks use still
    // exist. The callbacks hold the fixture's address, so a fixture must not be copied or moved.
    LuaSandbox sandbox;

    explicit Fixture(LuaLimits limits = {})
        : sandbox(
              limits,
              [this](std::string_view name) -> std::optional<std::string> {
                  const auto it = files.find(std::string(name));
                  // A missing file is told by an empty optional, not by an empty text, which would
                  // be a valid script.
                  if (it == files.end()) return std::nullopt;
                  return it->second;
              },
              [this](std::string_view line) { printed.emplace_back(line); }) {}

    LuaSandbox::Status Run(const std::string& code, std::string* message = nullptr) {
        // A fresh string for each run, so a caller who reuses one variable doesn't read the
        // message of an earlier run. The chunk name given below is what positions such as
        // "test.lua:1:" start with.
        std::string m;
        const auto s = sandbox.RunText(code, "test.lua", &m);
        if (message) *message = m;
        return s;
    }
};

// Limits low enough for a test to reach quickly: 200,000 instructions and 4 << 20 = 4,194,304
// bytes.
LuaLimits Small() {
    LuaLimits l;
    l.instructionBudget = 200'000;
    l.memoryBytes = 4 << 20;
    l.stopsBeforeHalt = 0;  // these cases run one stop after another on one state
    return l;
}

TEST(LuaSandboxTest, EscapesFailAndTheStateGoesOn) {
    struct Case {
        const char* name;
        const char* code;
    };
    // Names that were left out fail because a script indexes or calls nil, and assert turns a
    // loader's nil result into an error. Loops end by the instruction budget. The pcall cases
    // matter most: if a caught stop gave the script new budget, the outer loop would run on for
    // ever. The two binary chunk cases fail at string.dump, which is nil; the loaders' own refusal
    // has a test further down.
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
    // The file exists under its plain name, so if the sandbox merely dropped the "../", loadfile
    // would find it and the case would no longer fail.
    f.files["secret.lua"] = "return 1";
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(f.Run(c.code, &message), LuaSandbox::Status::RuntimeError) << c.name << ": " << message;
        // Run on the same state after each stop: the next script must get a new budget, and the
        // memory the last one took must be free for use again.
        EXPECT_EQ(f.Run("ok = 1 + 1"), LuaSandbox::Status::Ok) << "after " << c.name;
    }
    // The status is the same for each limit, so the message has to tell which was hit. 2^30 bytes
    // is 256 times the cap of 4 MiB, so that string fails in one request.
    std::string message;
    f.Run("while true do end", &message);
    EXPECT_NE(message.find("instruction budget"), std::string::npos) << message;
    f.Run("local s = string.rep('x', 2^30)", &message);
    EXPECT_NE(message.find("memory limit"), std::string::npos) << message;
}

TEST(LuaSandboxTest, LibrariesOpenedOneByOne) {
    Fixture f;
    // These libraries are missing as a whole, whereas os is there with its time functions but
    // without those that reach the system.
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
    // The fourth argument takes the place of the globals for the loaded chunk, so x is found in
    // env as 5.
    EXPECT_EQ(f.Run("local env = {x = 5} assert(load('return x', 'e', 't', env)() == 5)"), LuaSandbox::Status::Ok);
}

TEST(LuaSandboxTest, FilesComeThroughTheReader) {
    Fixture f;
    f.files["lib.lua"] = "return {answer = 42}";
    f.files["side.lua"] = "count = (count or 0) + 1";
    // The script asks for 'lib' and the map holds "lib.lua", so require adds the ending. The
    // second require must give the same table, since modules are kept after their first load.
    EXPECT_EQ(f.Run("local m = require('lib') assert(m.answer == 42) assert(require('lib') == m)"),
              LuaSandbox::Status::Ok);
    // Unlike require, dofile runs the file each time, so the counter reaches 2.
    EXPECT_EQ(f.Run("dofile('side.lua') dofile('side.lua') assert(count == 2)"), LuaSandbox::Status::Ok);
    // loadfile reports a missing file as nil and a message and raises no error, so the script
    // itself can deal with it.
    EXPECT_EQ(f.Run("local fn, err = loadfile('none.lua') assert(fn == nil and err)"), LuaSandbox::Status::Ok);
}

TEST(LuaSandboxTest, PrintJoinsValuesIntoOneLine) {
    Fixture f;
    // The nil in third place must not end the line early, so the values have to be taken by
    // argument count and not by the length of a table.
    EXPECT_EQ(f.Run("print('a', 2, nil, true)"), LuaSandbox::Status::Ok);
    ASSERT_EQ(f.printed.size(), 1u);
    EXPECT_EQ(f.printed[0], "a\t2\tnil\ttrue");
}

TEST(LuaSandboxTest, SyntaxAndRuntimeErrorsAreTold) {
    Fixture f;
    std::string message;
    EXPECT_EQ(f.Run("x = = 1", &message), LuaSandbox::Status::SyntaxError);
    // rfind from position 0 can match only at the start, so this checks that the message begins
    // with the position.
    EXPECT_EQ(message.rfind("test.lua:1:", 0), 0u) << message;
    EXPECT_EQ(f.Run("error('boom')", &message), LuaSandbox::Status::RuntimeError);
    EXPECT_NE(message.find("boom"), std::string::npos);
    // Turning this error object into text through its __tostring would start the endless loop
    // while the error is being reported, so a fixed text with the type is used.
    EXPECT_EQ(f.Run("error(setmetatable({}, {__tostring = function() while true do end end}))", &message),
              LuaSandbox::Status::RuntimeError);
    EXPECT_EQ(message, "(error object is a table value)") << "no metamethod runs outside the budget";
    // Lua's error() treats a number like a string and puts the position before it, hence
    // "test.lua:1: 42".
    EXPECT_EQ(f.Run("error(42)", &message), LuaSandbox::Status::RuntimeError);
    EXPECT_EQ(message, "test.lua:1: 42");
}

TEST(LuaSandboxTest, CallGlobalPassesArgumentsAndTruth) {
    Fixture f;
    // The function stores its arguments in a global, where a later script on the same state can
    // look at them.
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
    // A name that isn't defined is no error: called stays false, which lets the caller tell a
    // missing callback from one that returned false.
    f.sandbox.CallGlobal("undefined", {}, &message, &called, &result);
    EXPECT_FALSE(called);
    // A global that exists but can't be called is an error. The two flags may be left out of the
    // call.
    f.Run("notAFunction = 5");
    EXPECT_EQ(f.sandbox.CallGlobal("notAFunction", {}, &message), LuaSandbox::Status::RuntimeError);
}

// A callback is found by its name at each call, whatever the script did to the global since: each
// step calls twice, since a call after the first finds the name kept from it.
TEST(LuaSandboxTest, CallbacksAreLookedUpAtEachCall) {
    // called says that a value was found under the name, even if calling it then failed. So the
    // number 5 gives called with an error, while a failing __index gives an error without called.
    struct Step {
        const char* name;
        const char* code;
        std::vector<LuaArg> args;
        LuaSandbox::Status status;
        bool called, result;
    };
    // The steps build on each other and can't be reordered. "removed" leaves cb nil, which is why
    // the following ones reach __index; "plain again" puts a function back while the failing
    // __index is still set, and a found name must not get that far. The step after it takes the
    // metatable off.
    const std::vector<Step> steps = {
        {"defined", "function cb(a, b, c) seen = {a, b, c} return true end", {true, 2.5, std::monostate{}},
         LuaSandbox::Status::Ok, true, true},
        {"defined again", "function cb() return false end", {}, LuaSandbox::Status::Ok, true, false},
        {"a text argument", "function cb(s) return s == 'x' end", {std::string("x")}, LuaSandbox::Status::Ok, true,
         true},
        {"removed", "cb = nil", {}, LuaSandbox::Status::Ok, false, false},
        {"from _G's __index", "setmetatable(_G, {__index = function(_, k) if k == 'cb' then return function() "
                              "return true end end end})",
         {}, LuaSandbox::Status::Ok, true, true},
        {"_G's __index gives nothing", "setmetatable(_G, {__index = function() end})", {}, LuaSandbox::Status::Ok,
         false, false},
        {"_G's __index fails", "setmetatable(_G, {__index = function() error('no such name') end})", {},
         LuaSandbox::Status::RuntimeError, false, false},
        {"plain again, under a metatable", "rawset(_G, 'cb', function() return 1 end)", {}, LuaSandbox::Status::Ok,
         true, true},
        {"not a function", "setmetatable(_G, nil) cb = 5", {}, LuaSandbox::Status::RuntimeError, true, false},
        {"failing", "function cb() error('boom') end", {}, LuaSandbox::Status::RuntimeError, true, false},
    };
    Fixture f;
    for (const Step& s : steps) {
        std::string message;
        ASSERT_EQ(f.Run(s.code, &message), LuaSandbox::Status::Ok) << s.name << ": " << message;
        for (int call = 0; call < 2; ++call) {
            // Both flags start as the opposite of what is expected, so a call that leaves one
            // unset fails the check.
            bool called = !s.called, result = !s.result;
            EXPECT_EQ(f.sandbox.CallGlobal("cb", s.args, &message, &called, &result), s.status)
                << s.name << " " << call << ": " << message;
            EXPECT_EQ(called, s.called) << s.name << " " << call;
            EXPECT_EQ(result, s.result) << s.name << " " << call;
        }
    }
    // With the metatable gone, the arguments are checked once more for a plain global.
    EXPECT_EQ(f.Run("setmetatable(_G, nil) function cb(a, b, c) seen = {a, b, c} end"), LuaSandbox::Status::Ok);
    // A null message is allowed. false and nil both count as untrue in Lua, so the script compares
    // each by value to see that neither was turned into the other.
    f.sandbox.CallGlobal("cb", {false, -1.0, std::monostate{}}, nullptr);
    EXPECT_EQ(f.Run("assert(seen[1] == false and seen[2] == -1 and seen[3] == nil)"), LuaSandbox::Status::Ok)
        << "arguments pass on the direct call";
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
    // Nested input would use C stack for each level in a recursive coder, and a cycle has no last
    // level, so depth needs a limit that ends in a Lua error. 1/0 is infinite and, like a
    // function, has no form in JSON. The last two are texts a strict decoder must not accept in
    // part.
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
    // The refusal comes from setmetatable, at the moment Lua would mark the table for finalizing.
    EXPECT_EQ(f->Run("keep = setmetatable({}, {__gc = function() while true do end end})", &message),
              LuaSandbox::Status::RuntimeError);
    EXPECT_NE(message.find("__gc"), std::string::npos) << message;
    // Lua looks for __gc when the metatable is set and not later, so this table is collected
    // without a call and the script ends normally.
    EXPECT_EQ(f->Run("local mt = {} local t = setmetatable({}, mt) mt.__gc = function() while true do end end "
                     "t = nil collectgarbage()"),
              LuaSandbox::Status::Ok)
        << "a __gc added afterwards never marks the table";
    EXPECT_EQ(f->Run("local t = setmetatable({}, {__index = {a = 1}}) assert(t.a == 1)"), LuaSandbox::Status::Ok);
    // Closing a state runs the finalizers still waiting. The fixture is on the heap so that it can
    // be destroyed here, inside the test, where a finalizer that got through would hang.
    f.reset();
}

}  // namespace

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

TEST(LuaSandboxTest, ScriptsReachOnlyTheListedNames) {
    // Anything new a Lua build brings must be looked at before scripts get it.
    Fixture f;
    // Lists the globals and, one level down, the members of each table among them. _G is skipped
    // because it holds itself and would list the globals twice. pairs gives no fixed order, so the
    // names are sorted before they are joined. The string metatable is checked separately, since
    // it isn't a global and s:method() goes through it.
    ASSERT_EQ(f.Run("local names = {} "
                    "for k, v in pairs(_G) do names[#names + 1] = tostring(k) "
                    "  if type(v) == 'table' and k ~= '_G' then "
                    "    for m in pairs(v) do names[#names + 1] = tostring(k) .. '.' .. tostring(m) end end end "
                    "assert(getmetatable('').__index == string) "
                    "table.sort(names) print(table.concat(names, ' '))"),
              LuaSandbox::Status::Ok);
    ASSERT_EQ(f.printed.size(), 1u);
    // The list is exact in both directions: a name added to the sandbox, or one lost, fails here
    // until its sorted place in this text is updated.
    EXPECT_EQ(f.printed[0],
              "_G _VERSION assert bit32 bit32.arshift bit32.band bit32.bnot bit32.bor bit32.btest bit32.bxor "
              "bit32.extract bit32.lrotate bit32.lshift bit32.replace bit32.rrotate bit32.rshift collectgarbage "
              "coroutine coroutine.create coroutine.resume coroutine.running coroutine.status coroutine.wrap "
              "coroutine.yield dofile error getmetatable ipairs json json.decode json.encode load loadfile "
              "loadstring math math.abs math.acos math.asin math.atan math.atan2 math.ceil math.cos math.cosh "
              "math.deg math.exp math.floor math.fmod math.frexp math.huge math.ldexp math.log math.log10 math.max "
              "math.min math.modf math.pi math.pow math.rad math.random math.randomseed math.sin math.sinh "
              "math.sqrt math.tan math.tanh next os os.clock os.date os.difftime os.time pairs pcall print "
              "rawequal rawget rawlen rawset require select setmetatable string string.byte string.char "
              "string.find string.format string.gmatch string.gsub string.len string.lower string.match "
              "string.rep string.reverse string.sub string.upper table table.concat table.insert table.maxn "
              "table.pack table.remove table.sort table.unpack tonumber tostring type unpack xpcall");
}

TEST(LuaSandboxTest, NoLoaderTakesABinaryChunk) {
    // A hand-made chunk header is enough: string.dump is gone, and the loaders refuse the form itself.
    Fixture f;
    // The length is given because the text holds zero bytes; without it the string would end
    // before the first of them, after 5 characters instead of 12.
    f.files["bin.lua"] = std::string("\x1bLuaR\0\x01\x04\x08\x04\x08\0", 12);
    std::string message;
    // The load modes 'b' and 'bt' ask for binary chunks outright and must still get nil. load,
    // loadstring and loadfile return nil, whereas dofile and require raise, hence the pcall around
    // those. The last script shows that text still loads.
    for (const char* code : {"local fn, err = loadstring(string.char(27) .. 'LuaR') assert(fn == nil and err:find('binary'))",
                             "local fn, err = load(string.char(27) .. 'LuaR', 'x', 'b') assert(fn == nil)",
                             "local fn, err = load(string.char(27) .. 'LuaR', 'x', 'bt') assert(fn == nil)",
                             "local fn, err = loadfile('bin.lua') assert(fn == nil)",
                             "assert(not pcall(dofile, 'bin.lua'))", "assert(not pcall(require, 'bin'))",
                             "assert(string.dump == nil)",
                             "assert(loadstring('return 1 + 1')() == 2)"})
        EXPECT_EQ(f.Run(code, &message), LuaSandbox::Status::Ok) << code << ": " << message;
}

// Leaves time as the limit that ends a loop. 0 microseconds means no time limit, and 0 stops means
// the script isn't halted for good however often it is stopped.
LuaLimits TimeOnly(std::int64_t frameMicroseconds, int stopsBeforeHalt = 0) {
    LuaLimits l;
    l.instructionBudget = std::int64_t{1} << 50;  // time alone must stop these
    l.frameMicroseconds = frameMicroseconds;
    l.stopsBeforeHalt = stopsBeforeHalt;
    return l;
}

TEST(LuaSandboxTest, TheDeadlineStopsWhatTheCountMisses) {
    // 20,000 microseconds are 20 ms for a call.
    Fixture f(TimeOnly(20'000));
    struct Case {
        const char* name;
        const char* code;
    };
    // The pattern cases spend their time inside one C function, where Lua's instruction hook
    // doesn't fire, so the matcher itself has to look at the clock. Thirty 'a-' followed by a 'c'
    // that isn't in the text make it try a vast number of ways to split 200 letters before it
    // could give up.
    const Case cases[] = {
        {"loop", "while true do end"},
        // Each short coroutine ends before its own count runs out, so counting alone saw almost nothing.
        {"coroutine switching", "while true do coroutine.wrap(function() for i = 1, 900 do end end)() end"},
        {"pcall around it", "while true do pcall(function() while true do end end) end"},
        {"backtracking pattern", "string.find(string.rep('a', 200), string.rep('a-', 30) .. 'c')"},
        {"backtracking gsub", "string.gsub(string.rep('a', 200), string.rep('a-', 30) .. 'c', 'x')"},
        {"backtracking gmatch", "for m in string.gmatch(string.rep('a', 200), string.rep('a*', 30) .. 'c') do end"},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(f.Run(c.code, &message), LuaSandbox::Status::RuntimeError) << c.name;
        // The text is checked as well as the status, since another limit or a plain error would
        // also give RuntimeError.
        EXPECT_NE(message.find("time limit"), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(f.Run("ok = 1 + 1"), LuaSandbox::Status::Ok) << "after " << c.name;
    }
    // A table built over calls that each stay in time, then sorted in one C call (most of a second in
    // Lua's own sort, which no hook interrupts).
    Fixture g(TimeOnly(200'000));
    std::string message;
    for (int chunk = 0; chunk < 30; ++chunk)
        ASSERT_EQ(g.Run("t = t or {} for i = #t + 1, #t + 50000 do t[i] = (i * 7919) % 1000003 end", &message),
                  LuaSandbox::Status::Ok) << chunk << ": " << message;
    EXPECT_EQ(g.Run("table.sort(t)", &message), LuaSandbox::Status::RuntimeError);
    EXPECT_NE(message.find("time limit"), std::string::npos) << message;
}

// One script calling into another (a build runs the new block's onPlace): the inner call keeps to the
// outer one's deadline, or a chain of builds would multiply the frame's time.
int CallOther(lua_State* L) {
    // The other sandbox comes as a light userdata in the closure's first upvalue, so it must
    // outlive the calls of the script that holds the closure.
    auto* other = static_cast<LuaSandbox*>(lua_touserdata(L, lua_upvalueindex(1)));
    // The stop is passed on as a boolean and not raised as an error, so the outer script goes on
    // and can assert it.
    const bool stopped = other->RunText("while true do end", "inner.lua", nullptr) != LuaSandbox::Status::Ok;
    lua_pushboolean(L, stopped);
    return 1;
}

TEST(LuaSandboxTest, ACallIntoAnotherScriptKeepsToTheOuterDeadline) {
    Fixture outer(TimeOnly(20'000));
    // Left to itself the inner loop would end only after 2^50 instructions, so a quick end shows
    // that the outer deadline reached it.
    Fixture inner(TimeOnly(0));  // no time limit of its own, and no instruction budget to speak of
    struct Install {
        // RunC hands its pointer to this function as argument 1. lua_pushcclosure takes the pushed
        // copy off the stack and ties it to CallOther, which the script then finds as the global
        // callOther.
        static int Run(lua_State* L) {
            lua_pushvalue(L, 1);
            lua_pushcclosure(L, &CallOther, 1);
            lua_setglobal(L, "callOther");
            return 0;
        }
    };
    ASSERT_EQ(outer.sandbox.RunC(&Install::Run, &inner.sandbox, nullptr), LuaSandbox::Status::Ok);
    std::string message;
    EXPECT_EQ(outer.Run("assert(callOther(), 'the inner loop ran on')", &message), LuaSandbox::Status::Ok) << message;
    // The borrowed deadline has to be taken back after the nested call. If it stayed, it would
    // have passed by now and this script would be refused.
    EXPECT_EQ(inner.Run("ok = true"), LuaSandbox::Status::Ok) << "a call of its own has no deadline";
}

TEST(LuaSandboxTest, PatternStepsCountAgainstTheBudget) {
    // Small() is used for its 200,000 instructions: the match is one call to Lua's counter, so its
    // inner steps have to be charged separately to use them up.
    Fixture f(Small());
    std::string message;
    EXPECT_EQ(f.Run("string.match(string.rep('a', 200), string.rep('a-', 30) .. 'c')", &message),
              LuaSandbox::Status::RuntimeError);
    EXPECT_NE(message.find("instruction budget"), std::string::npos) << message;
    // The text has 100,001 characters, so at more than two steps for each of them a plain search
    // would already pass the budget.
    EXPECT_EQ(f.Run("assert(string.find(string.rep('a', 100000) .. 'b', 'b', 1, true) == 100001)"),
              LuaSandbox::Status::Ok)
        << "a plain find on a long text stays cheap";
}

TEST(LuaSandboxTest, OneTimeBudgetForAllCallsOfAFrame) {
    Fixture f(TimeOnly(50'000));
    // Before SetFrame is called, each run gets the full time, as the tests above rely on. Once a
    // frame number is set, the runs until the next number share it: here the loop uses up the 50
    // ms and the next script gets none.
    f.sandbox.SetFrame(1);
    std::string message;
    EXPECT_EQ(f.Run("while true do end", &message), LuaSandbox::Status::RuntimeError);
    EXPECT_EQ(f.Run("x = 1", &message), LuaSandbox::Status::RuntimeError) << "the frame's time is spent";
    EXPECT_NE(message.find("time limit"), std::string::npos) << message;
    // A new frame number brings a new allowance. x is still nil because the refused script was
    // stopped before its first statement.
    f.sandbox.SetFrame(2);
    EXPECT_EQ(f.Run("assert(x == nil) x = 2"), LuaSandbox::Status::Ok) << "the refused call never ran";
}

TEST(LuaSandboxTest, AScriptThatKeepsHittingItsStopIsStoppedForGood) {
    // 5 ms for a frame, and stops in 3 different frames halt the script.
    Fixture f(TimeOnly(5'000, 3));
    ASSERT_EQ(f.Run("function spin() while true do end end function fine() return true end"), LuaSandbox::Status::Ok);
    std::string message;
    // The count is 1, 2 and 3 after the three frames. If both calls of a frame counted, it would
    // be 4 after the second frame, and the check at the start of the third would find the script
    // halted.
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_FALSE(f.sandbox.halted());
        f.sandbox.SetFrame(frame);
        EXPECT_EQ(f.sandbox.CallGlobal("spin", {}, &message), LuaSandbox::Status::RuntimeError);
        EXPECT_EQ(f.sandbox.CallGlobal("spin", {}, &message), LuaSandbox::Status::RuntimeError)
            << "a second stop in one frame counts once";
    }
    EXPECT_TRUE(f.sandbox.halted());
    EXPECT_NE(message.find("stopped for good"), std::string::npos) << message;
    // A new frame has time to spare and fine() returns at once, so only the halt can refuse this
    // call. called starts as true to show that it is set to false.
    f.sandbox.SetFrame(4);
    bool called = true;
    EXPECT_EQ(f.sandbox.CallGlobal("fine", {}, &message, &called), LuaSandbox::Status::RuntimeError);
    EXPECT_FALSE(called);

    Fixture other(TimeOnly(5'000, 3));
    ASSERT_EQ(other.Run("function spin() while true do end end function fine() return true end"),
              LuaSandbox::Status::Ok);
    // Frames 1, 3 and 5 spin, and 2, 4 and 6 end well. The third stop falls in frame 5, so the
    // script is halted although no two stops came in neighbouring frames.
    for (int frame = 1; frame <= 6; ++frame) {
        other.sandbox.SetFrame(frame);
        other.sandbox.CallGlobal(frame % 2 ? "spin" : "fine", {}, &message);
    }
    EXPECT_TRUE(other.sandbox.halted()) << "calls that end well in between do not wipe the count";

    // No time limit here, so the memory cap is what stops it: one string of 2^23 bytes is 8 MiB
    // against a cap of 4. Each attempt has its own frame, because stops within one frame count
    // once.
    LuaLimits small = TimeOnly(0, 3);
    small.memoryBytes = 4 << 20;
    Fixture hungry(small);
    for (int frame = 1; frame <= 3; ++frame) {
        hungry.sandbox.SetFrame(frame);
        EXPECT_EQ(hungry.Run("local s = string.rep('x', 2^23)"), LuaSandbox::Status::RuntimeError);
    }
    EXPECT_TRUE(hungry.sandbox.halted()) << "the memory cap is a limit too";
}

// The same expressions through the stock string library of a bare state and through the sandbox's.
std::string Evaluate(lua_State* L, const std::string& expression) {
    // table.pack keeps the number of results in r.n, so nils among them aren't lost. The type goes
    // in front of each value to tell 5 from '5': finding 'l+' in 'hello' gives
    // "number:3,number:4". A call without results gives an empty text.
    const std::string code = "local r = table.pack(" + expression +
                             ") local out = {} for i = 1, r.n do out[i] = type(r[i]) .. ':' .. tostring(r[i]) end "
                             "return table.concat(out, ',')";
    // Whether loading or running fails, one error value is left on the stack and popped, so the
    // state is balanced for the next expression. Both states go through lua_pcall directly, so the
    // libraries are what differs between them.
    if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
        lua_pop(L, 1);
        return "error";  // texts of errors may differ in position; only that it failed counts
    }
    // Copied before the pop, since Lua may free the characters once the value is off the stack.
    std::string out = lua_tostring(L, -1);
    lua_pop(L, 1);
    return out;
}

TEST(LuaSandboxTest, PatternsBehaveAsLuasOwn) {
    // Ordinary uses stand next to the edges: an empty pattern matches at position 4, just past
    // 'abc', but not at 10; start positions may be negative; '$' and '%' come as plain text.
    // Malformed patterns, wrong replacement types and sorts that can't compare their items are
    // listed too, and there both sides must fail alike.
    const char* expressions[] = {
        "string.find('hello world', 'o w')", "string.find('hello', 'l+')", "string.find('hello', 'xyz')",
        "string.find('a.b', '.', 1, true)", "string.find('abc', '', 10)", "string.find('abc', '', 4)",
        "string.find('abc', 'b', -1)", "string.find('abc', 'b', -10)", "string.find('key = value', '(%w+) = (%w+)')",
        "string.find('abc', '()b()')", "string.find('  x', '^%s*')", "string.find('x$', '$', 1, true)",
        "string.match('2024-01-02', '(%d+)-(%d+)-(%d+)')", "string.match('hello', '.-(l+)(.*)')",
        "string.match('[[x]]', '%b[]')", "string.match('THE (quick) fox', '%f[%a]%a+')",
        "string.match('abcabc', '(abc)%1')", "string.match('aaa', 'a-b')", "string.match('aaab', 'a-b')",
        "string.match('x', '[%a_][%w_]*')", "string.match('a-b', '[a-]+')", "string.match('a]b', '[]]')",
        "string.match('abc', '[^a]+')", "string.match('a\\0b', 'a%zb')", "string.match('abc', '^(a)(b)(c)$')",
        "string.match('abc', 'b', 3)", "string.match('ab', 'a?b?c?')", "string.match('  trim  ', '^%s*(.-)%s*$')",
        "string.gsub('hello world', 'o', '0')", "string.gsub('hello', '', '-')", "string.gsub('abc', '%w', '%0%0')",
        "string.gsub('abc', '(b)', '[%1]')", "string.gsub('$x $y', '%$(%w+)', {x = 'X', y = false})",
        "string.gsub('a b c', '%w', function(c) return c:upper() end, 2)", "string.gsub('abc', '^a', 'z')",
        "string.gsub('100%', '%%', ' percent')", "string.gsub('x', 'x', '%2')", "string.gsub('x', 'x', '%')",
        "string.gsub('abc', 'b', 5)", "string.gsub('abc', '.', {a = 1})", "string.gsub('a', '(', 'x')",
        "string.match('a', '%')", "string.match('a', '[a')", "string.match('a', '%f')", "string.match('a', '%bx')",
        "string.match('a', '(()')", "string.match('a', 'a)')",
        "(function() local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do t[#t + 1] = k .. v end "
        "return table.concat(t, ';') end)()",
        "(function() local t = {} for w in string.gmatch('one two  three', '%a*') do t[#t + 1] = '<' .. w .. '>' end "
        "return table.concat(t) end)()",
        "(function() local t = {} for p in string.gmatch('abc', '()') do t[#t + 1] = p end return table.concat(t, ',') end)()",
        "(function() local t = {5, 3, 9, 1, 1, 7, 2, 8} table.sort(t) return table.concat(t, ',') end)()",
        "(function() local t = {'b', 'a', 'd', 'c'} table.sort(t, function(x, y) return x > y end) "
        "return table.concat(t) end)()",
        "(function() local t = {} for i = 1, 500 do t[i] = (i * 37) % 101 end table.sort(t) return table.concat(t, ',') end)()",
        "table.sort({1, 'x', 2})", "table.sort({3, 2, 1}, 5)", "table.sort({3, 1, 2, 5, 4}, function() return true end)",
    };
    // The stock state belongs to this test and is closed at its end, while the other one belongs
    // to the sandbox, which closes it itself. A failed EXPECT doesn't leave the test, so lua_close
    // is still reached.
    lua_State* stock = luaL_newstate();
    luaL_openlibs(stock);
    Fixture f;
    lua_State* ours = f.sandbox.state();
    for (const char* e : expressions) EXPECT_EQ(Evaluate(ours, e), Evaluate(stock, e)) << e;
    lua_close(stock);
}

}  // namespace
