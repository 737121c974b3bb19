#pragma once

struct lua_State;
class LuaScriptHolder;

// The scripts' `bm`: the scripted block's clock, outputs, looks, data store and mod button.
// Thin bindings over SimpleModBlock and LuaScriptHolder; a binding reads its arguments first,
// runs the game code inside the sandbox's Guard, then pushes results.
namespace BMAPI {
// For LuaSandbox::RunC: `ud` is the LuaScriptHolder; sets the global `bm`.
int Install(lua_State* L);
}  // namespace BMAPI
