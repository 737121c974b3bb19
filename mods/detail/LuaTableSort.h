#pragma once

struct lua_State;

// table.sort as Lua 5.2's (the same quicksort, comparator and errors), charging each comparison to the
// script's budget: without a comparator Lua's own sorts a table of millions inside one C call, where
// no count hook runs.
class LuaTableSort {
public:
    // Sets `sort` in the table on top of the stack.
    static void Open(lua_State* L);
};
