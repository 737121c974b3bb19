/*
 * Installs a table.sort that quicksorts in place the table at stack index 1, with the comparator
 * or nil at index 2. SortTable fixes that layout, Sort moves elements through the Lua stack, and
 * Less counts a step before comparing. A stop or a comparator error longjmps out and may leave the
 * table partly sorted.
 */
#include "mods/detail/LuaTableSort.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "mods/detail/LuaSandbox.h"

// Lua errors longjmp: nothing here owns a C++ object with a destructor.
namespace {

constexpr int kChargeEvery = 4096;

struct Sorter {
    lua_State* L;
    int countdown = kChargeEvery;

    void Step() {
        // The count lives in Sorter and runs on across recursion: comparisons 1 to 4095 only count
        // down, the 4096th charges the whole batch.
        if (--countdown > 0) return;
        countdown = kChargeEvery;
        if (!LuaSandbox::Of(L)->Charge(kChargeEvery)) LuaSandbox::RaiseStop(L);
    }
    // Pops two values: the top goes to i, the one below to j. With t[l] and t[u] pushed in that
    // order, Set2(l, u) swaps them.
    void Set2(int i, int j) {
        lua_rawseti(L, 1, i);
        lua_rawseti(L, 1, j);
    }
    // a < b, through the comparator when one was given.
    bool Less(int a, int b) {
        Step();
        if (lua_isnil(L, 2)) return lua_compare(L, a, b, LUA_OPLT) != 0;
        lua_pushvalue(L, 2);
        lua_pushvalue(L, a - 1);  // one more on the stack: the function
        lua_pushvalue(L, b - 2);  // two more: the function and a
        lua_call(L, 2, 1);
        const bool less = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        return less;
    }
    void Sort(int l, int u) {
        while (l < u) {
            lua_rawgeti(L, 1, l);
            lua_rawgeti(L, 1, u);
            if (Less(-1, -2)) Set2(l, u);
            else lua_pop(L, 2);
            if (u - l == 1) break;
            int i = (l + u) / 2;
            lua_rawgeti(L, 1, i);
            lua_rawgeti(L, 1, l);
            if (Less(-2, -1)) {
                Set2(i, l);
            } else {
                lua_pop(L, 1);
                lua_rawgeti(L, 1, u);
                if (Less(-1, -2)) Set2(i, u);
                else lua_pop(L, 2);
            }
            if (u - l == 2) break;
            lua_rawgeti(L, 1, i);  // the pivot
            lua_pushvalue(L, -1);
            lua_rawgeti(L, 1, u - 1);
            // The pivot is parked at u - 1 and one copy stays on the stack. t[l] and t[u] already
            // bound it, so only l + 1 to u - 2 get partitioned.
            Set2(i, u - 1);
            i = l;
            int j = u - 1;
            for (;;) {
                while (lua_rawgeti(L, 1, ++i), Less(-1, -2)) {
                    // A consistent order stops at the pivot in u - 1; a comparator that calls
                    // equal values less can run on to here.
                    if (i >= u) luaL_error(L, "invalid order function for sorting");
                    lua_pop(L, 1);
                }
                while (lua_rawgeti(L, 1, --j), Less(-3, -1)) {
                    if (j <= l) luaL_error(L, "invalid order function for sorting");
                    lua_pop(L, 1);
                }
                if (j < i) {
                    lua_pop(L, 3);
                    break;
                }
                Set2(i, j);
            }
            lua_rawgeti(L, 1, u - 1);
            lua_rawgeti(L, 1, i);
            Set2(u - 1, i);
            // The smaller half by recursion, the larger one by the loop.
            if (i - l < u - i) {
                // With l = 1, u = 10 and i = 3, this recurses on 1..2 and loops on 4..10.
                j = l;
                i = i - 1;
                l = i + 2;
            } else {
                j = i + 1;
                i = u;
                u = j - 2;
            }
            Sort(j, i);
        }
    }
};

int SortTable(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const int n = int(luaL_len(L, 1));
    luaL_checkstack(L, 40, "");  // the recursion holds at most 40 levels of half sizes
    if (!lua_isnoneornil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_settop(L, 2);
    Sorter sorter{L};
    sorter.Sort(1, n);
    return 0;
}

}  // namespace

void LuaTableSort::Open(lua_State* L) {
    lua_pushcfunction(L, &SortTable);
    lua_setfield(L, -2, "sort");
}
