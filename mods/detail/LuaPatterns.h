#pragma once

struct lua_State;

// string.find, string.match, string.gmatch and string.gsub with Lua 5.2's pattern language, on a
// matcher that charges its steps to the script's budget (LuaSandbox::Charge): Lua's own backtracks
// inside one C call, where no count hook runs, so a short pattern on a short text could take
// minutes. A plain find uses a linear search.
class LuaPatterns {
public:
    static constexpr int kMaxCaptures = 32;
    static constexpr int kMaxDepth = 200;  // nested match calls ("pattern too complex" beyond)
    static constexpr int kChargeEvery = 4096;  // steps between charges
    // Sets the four functions in the table on top of the stack.
    static void Open(lua_State* L);
};
