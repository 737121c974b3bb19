#pragma once

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cmath>
#include <limits>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "mods/detail/LuaSandbox.h"

// Values crossing into and out of scripts: vectors and rotations as 1-based array tables, numbers
// checked finite and in range before any conversion. Every function here may raise a Lua error, so
// callers keep no C++ object with a destructor alive around them.
namespace LuaValues {

inline double CheckFinite(lua_State* L, int index) {
    const double v = luaL_checknumber(L, index);
    if (!std::isfinite(v)) luaL_argerror(L, index, "number is not finite");
    return v;
}

inline float CheckFloat(lua_State* L, int index) {
    const double v = CheckFinite(L, index);
    if (std::fabs(v) > double(std::numeric_limits<float>::max())) luaL_argerror(L, index, "number out of range");
    return float(v);
}

inline int CheckInt(lua_State* L, int index) {
    const double v = CheckFinite(L, index);
    if (v < double(std::numeric_limits<int>::min()) || v > double(std::numeric_limits<int>::max()))
        luaL_argerror(L, index, "number out of integer range");
    return int(v);
}

// Reads t[1..n] as finite floats; extra elements are ignored.
inline void CheckArray(lua_State* L, int index, float* out, int n, const char* what) {
    luaL_checktype(L, index, LUA_TTABLE);
    for (int i = 0; i < n; ++i) {
        lua_rawgeti(L, index, i + 1);
        if (lua_type(L, -1) != LUA_TNUMBER) luaL_argerror(L, index, what);
        const double d = lua_tonumber(L, -1);
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
            luaL_argerror(L, index, "component not finite");
        out[i] = float(d);
        lua_pop(L, 1);
    }
}

inline Vector3 CheckVector3(lua_State* L, int index) {
    float v[3];
    CheckArray(L, index, v, 3, "vector needs three numbers");
    return {v[0], v[1], v[2]};
}

inline Quaternion CheckQuaternion(lua_State* L, int index) {
    float v[4];
    CheckArray(L, index, v, 4, "rotation needs four numbers");
    return {v[0], v[1], v[2], v[3]};
}

// {r, g, b}; alpha is always 1.
inline Color CheckColor(lua_State* L, int index) {
    float v[3];
    CheckArray(L, index, v, 3, "colour needs three numbers");
    return {v[0], v[1], v[2], 1.0f};
}

inline void PushArray(lua_State* L, const float* v, int n) {
    lua_createtable(L, n, 0);
    for (int i = 0; i < n; ++i) {
        lua_pushnumber(L, v[i]);
        lua_rawseti(L, -2, i + 1);
    }
}

inline void PushVector3(lua_State* L, const Vector3& v) {
    const float a[3] = {v.x, v.y, v.z};
    PushArray(L, a, 3);
}

inline void PushQuaternion(lua_State* L, const Quaternion& q) {
    const float a[4] = {q.x, q.y, q.z, q.w};
    PushArray(L, a, 4);
}

// {r, g, b}: alpha is dropped.
inline void PushColor(lua_State* L, const Color& c) {
    const float a[3] = {c.r, c.g, c.b};
    PushArray(L, a, 3);
}

// Runs `f` inside the sandbox's Guard; a C++ exception becomes a Lua error. Returns only on success.
template <class F>
void Guarded(lua_State* L, F&& f) {
    if (!LuaSandbox::Of(L)->Guard(f)) LuaSandbox::RaiseLastError(L);
}

// Pushes the sandbox's scratch text and clears it.
inline void PushScratch(lua_State* L) {
    LuaSandbox* s = LuaSandbox::Of(L);
    lua_pushlstring(L, s->scratch.data(), s->scratch.size());
    s->scratch.clear();
}

}  // namespace LuaValues
