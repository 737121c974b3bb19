#pragma once

struct lua_State;

// The scripts' `json` table: json.encode(value) -> text, json.decode(text) -> value. Objects map to
// tables with text keys, arrays to 1-based tables, null to nil. Nesting deeper than kMaxDepth and
// texts longer than kMaxText are errors, so a hostile file cannot exhaust the C stack.
class LuaJson {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr unsigned long kMaxText = 16ul << 20;
    // Pushes the table.
    static void Open(lua_State* L);
};
