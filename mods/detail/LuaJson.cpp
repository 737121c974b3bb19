/*
 * Gives Lua scripts a table with "encode" and "decode" for JSON text. Decoding is a recursive
 * descent: one cursor moves forward through the text, and each decode function leaves one Lua
 * value on the stack for its caller to store. Encoding walks a value recursively with raw table
 * access, so no metamethod runs, and appends to one string held by the sandbox. The two sides fail
 * differently: decoding raises a Lua error on the spot, while encoding throws a C++ exception that
 * becomes a Lua error only after Guard has returned. Both limit nesting depth and text size
 * through LuaJson's constants.
 */
#include "mods/detail/LuaJson.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "mods/detail/LuaSandbox.h"

// Decoding pushes Lua values as it goes (any push may raise), so it is plain C with no C++ object
// alive. Encoding only reads Lua values and writes the sandbox's scratch text inside Guard.
namespace {

// Unread text is [p, end), so p must be compared with end before each read. The bytes belong to
// the Lua string being decoded, which has to stay on the stack meanwhile.
struct Cursor {
    const char* p;
    const char* end;
};

void SkipSpace(Cursor& c) {
    while (c.p < c.end && (*c.p == ' ' || *c.p == '\t' || *c.p == '\n' || *c.p == '\r')) ++c.p;
}

// Callers rely on this not returning: they test a bound, call Fail, and read the next byte without
// an else.
[[noreturn]] void Fail(lua_State* L, const Cursor&, const char* what) {
    luaL_error(L, "json: %s", what);
    std::abort();  // luaL_error does not return
}

void AddUtf8(luaL_Buffer* b, unsigned long cp) {
    char out[4];
    int n;
    if (cp < 0x80) {
        out[0] = char(cp);
        n = 1;
    } else if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        n = 2;
    } else if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        out[0] = char(0xF0 | (cp >> 18));
        out[1] = char(0x80 | ((cp >> 12) & 0x3F));
        out[2] = char(0x80 | ((cp >> 6) & 0x3F));
        out[3] = char(0x80 | (cp & 0x3F));
        n = 4;
    }
    luaL_addlstring(b, out, std::size_t(n));
}

unsigned long Hex4(lua_State* L, Cursor& c) {
    if (c.end - c.p < 4) Fail(L, c, "bad \\u escape");
    unsigned long v = 0;
    for (int i = 0; i < 4; ++i) {
        const char h = *c.p++;
        v <<= 4;
        if (h >= '0' && h <= '9') v |= unsigned(h - '0');
        else if (h >= 'a' && h <= 'f') v |= unsigned(h - 'a' + 10);
        else if (h >= 'A' && h <= 'F') v |= unsigned(h - 'A' + 10);
        else Fail(L, c, "bad \\u escape");
    }
    return v;
}

// Expects the cursor on the opening quote and leaves it after the closing one, with the finished
// string pushed. The buffer may keep pieces on the Lua stack, so nothing else may be left pushed
// between luaL_buffinit and luaL_pushresult.
void DecodeString(lua_State* L, Cursor& c) {
    ++c.p;  // opening quote
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    while (true) {
        if (c.p >= c.end) Fail(L, c, "unterminated string");
        const char ch = *c.p++;
        if (ch == '"') break;
        if (static_cast<unsigned char>(ch) < 0x20) Fail(L, c, "control character in string");
        if (ch != '\\') {
            luaL_addchar(&b, ch);
            continue;
        }
        if (c.p >= c.end) Fail(L, c, "unterminated string");
        const char e = *c.p++;
        switch (e) {
            case '"': luaL_addchar(&b, '"'); break;
            case '\\': luaL_addchar(&b, '\\'); break;
            case '/': luaL_addchar(&b, '/'); break;
            case 'b': luaL_addchar(&b, '\b'); break;
            case 'f': luaL_addchar(&b, '\f'); break;
            case 'n': luaL_addchar(&b, '\n'); break;
            case 'r': luaL_addchar(&b, '\r'); break;
            case 't': luaL_addchar(&b, '\t'); break;
            case 'u': {
                unsigned long cp = Hex4(L, c);
                if (cp >= 0xD800 && cp <= 0xDBFF && c.end - c.p >= 6 && c.p[0] == '\\' && c.p[1] == 'u') {
                    c.p += 2;
                    const unsigned long low = Hex4(L, c);
                    if (low < 0xDC00 || low > 0xDFFF) Fail(L, c, "bad surrogate pair");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                AddUtf8(&b, cp);
                break;
            }
            default: Fail(L, c, "bad escape");
        }
    }
    luaL_pushresult(&b);
}

void DecodeValue(lua_State* L, Cursor& c, int depth);

void DecodeNumber(lua_State* L, Cursor& c) {
    const char* start = c.p;
    if (c.p < c.end && *c.p == '-') ++c.p;
    // Requiring a digit here keeps out words such as "inf" and "nan", which strtod would accept.
    if (c.p >= c.end || *c.p < '0' || *c.p > '9') Fail(L, c, "bad number");
    // Gathers every character a number could contain without checking their order; strtod judges
    // that below. "1.2.3" is gathered whole, but strtod stops at the second point, so it is
    // refused.
    while (c.p < c.end && ((*c.p >= '0' && *c.p <= '9') || *c.p == '.' || *c.p == 'e' || *c.p == 'E' ||
                           *c.p == '+' || *c.p == '-')) {
        ++c.p;
    }
    // The copy confines strtod to the gathered characters. With "0x10" only "0" is converted and
    // the "x" is left for the caller to reject, where strtod on the full text would read a hex
    // number. At most 63 characters fit beside the terminator.
    char text[64];
    const std::size_t n = std::size_t(c.p - start);
    if (n >= sizeof text) Fail(L, c, "number too long");
    std::memcpy(text, start, n);
    text[n] = 0;
    char* stop = nullptr;
    const double v = std::strtod(text, &stop);
    // A value too large for a double, such as 1e999, comes back infinite and is refused here.
    if (stop != text + n || !std::isfinite(v)) Fail(L, c, "bad number");
    lua_pushnumber(L, v);
}

// Moves the cursor only on a match, so the words can be tried one after another. It compares a
// prefix: in "truex" the "x" stays behind and fails in whoever reads next.
bool Literal(Cursor& c, const char* word) {
    const std::size_t n = std::strlen(word);
    if (std::size_t(c.end - c.p) < n || std::memcmp(c.p, word, n) != 0) return false;
    c.p += n;
    return true;
}

// Pushes exactly one value, whatever its kind; the fixed offsets in the rawset and rawseti calls
// below depend on that. The outermost value has depth 0 and each container adds one.
void DecodeValue(lua_State* L, Cursor& c, int depth) {
    if (depth > LuaJson::kMaxDepth) Fail(L, c, "nested too deeply");
    luaL_checkstack(L, 4, "json: nested too deeply");
    SkipSpace(c);
    if (c.p >= c.end) Fail(L, c, "unexpected end");
    const char ch = *c.p;
    if (ch == '{') {
        ++c.p;
        lua_newtable(L);
        SkipSpace(c);
        if (c.p < c.end && *c.p == '}') {
            ++c.p;
            return;
        }
        while (true) {
            SkipSpace(c);
            if (c.p >= c.end || *c.p != '"') Fail(L, c, "expected a member name");
            DecodeString(L, c);
            SkipSpace(c);
            if (c.p >= c.end || *c.p != ':') Fail(L, c, "expected ':'");
            ++c.p;
            DecodeValue(L, c, depth + 1);
            // The stack holds table, name, value. A repeated name overwrites the earlier member,
            // and a null value stores nil, which leaves the name absent from the table.
            lua_rawset(L, -3);
            SkipSpace(c);
            if (c.p < c.end && *c.p == ',') {
                ++c.p;
                continue;
            }
            if (c.p < c.end && *c.p == '}') {
                ++c.p;
                return;
            }
            Fail(L, c, "expected ',' or '}'");
        }
    }
    if (ch == '[') {
        ++c.p;
        lua_newtable(L);
        SkipSpace(c);
        if (c.p < c.end && *c.p == ']') {
            ++c.p;
            return;
        }
        for (int i = 1;; ++i) {
            DecodeValue(L, c, depth + 1);
            // The index advances for null too, so later elements keep their positions: [1,null,3]
            // sets slots 1 and 3 and leaves 2 empty.
            lua_rawseti(L, -2, i);
            SkipSpace(c);
            if (c.p < c.end && *c.p == ',') {
                ++c.p;
                continue;
            }
            if (c.p < c.end && *c.p == ']') {
                ++c.p;
                return;
            }
            Fail(L, c, "expected ',' or ']'");
        }
    }
    if (ch == '"') return DecodeString(L, c);
    if (Literal(c, "true")) return lua_pushboolean(L, 1);
    if (Literal(c, "false")) return lua_pushboolean(L, 0);
    if (Literal(c, "null")) return lua_pushnil(L);
    // Whatever matched nothing above ends up here, so an unknown word is reported as "bad number".
    DecodeNumber(L, c);
}

int Decode(lua_State* L) {
    std::size_t len = 0;
    const char* text = luaL_checklstring(L, 1, &len);
    if (len > LuaJson::kMaxText) return luaL_error(L, "json: text too long");
    Cursor c{text, text + len};
    DecodeValue(L, c, 0);
    // One value must fill the whole text; only white space may follow it.
    SkipSpace(c);
    if (c.p != c.end) return luaL_error(L, "json: trailing characters");
    return 1;
}

// Encoding: reads only (no allocation through Lua), writes into `out`; throws on bad input.
void EncodeString(const char* s, std::size_t len, std::string& out) {
    out += '"';
    for (std::size_t i = 0; i < len; ++i) {
        // Unsigned, so that bytes from 0x80 up do not turn negative where char is signed and get
        // caught by the control character test. They are copied unchanged.
        const unsigned char ch = static_cast<unsigned char>(s[i]);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (ch < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", ch);
                    out += esc;
                } else {
                    out += char(ch);
                }
        }
    }
    out += '"';
}

void EncodeNumber(double v, std::string& out) {
    if (!std::isfinite(v)) throw std::runtime_error("json: cannot encode a non-finite number");
    char text[64];
    // Whole numbers below 1e15 are written without point or exponent, so 3.0 becomes "3". Others
    // get 17 significant digits, enough to read back the same double.
    if (v == std::floor(v) && std::fabs(v) < 1e15) std::snprintf(text, sizeof text, "%.0f", v);
    else std::snprintf(text, sizeof text, "%.17g", v);
    out += text;
}

// Leaves the Lua stack as it found it on success. After a throw, keys and values of the open
// tables may remain, and Encode clears them.
void EncodeValue(lua_State* L, int index, int depth, std::string& out) {
    // Tested on entry to each value, so a huge table stops partway through instead of being
    // written out in full.
    if (out.size() > LuaJson::kMaxText) throw std::runtime_error("json: text too long");
    switch (lua_type(L, index)) {
        case LUA_TNIL: out += "null"; return;
        case LUA_TBOOLEAN: out += lua_toboolean(L, index) ? "true" : "false"; return;
        case LUA_TNUMBER: EncodeNumber(lua_tonumber(L, index), out); return;
        case LUA_TSTRING: {
            std::size_t len = 0;
            const char* s = lua_tolstring(L, index, &len);
            EncodeString(s, len, out);
            return;
        }
        case LUA_TTABLE: break;
        default: throw std::runtime_error(std::string("json: cannot encode a ") + luaL_typename(L, index));
    }
    // Visited tables are not remembered; a table that contains itself simply descends until this
    // limit.
    if (depth >= LuaJson::kMaxDepth) throw std::runtime_error("json: nested too deeply (or a cycle)");
    if (!lua_checkstack(L, 3)) throw std::runtime_error("json: nested too deeply");
    // The caller may pass -1, which would mean another slot as soon as a key is pushed.
    index = lua_absindex(L, index);
    const std::size_t length = lua_rawlen(L, index);
    // An array when the keys are exactly 1..n; an empty table encodes as [].
    bool array = true;
    // A gap shows up as a mismatch between count and length: {10, nil, 30} has two keys, but its
    // length is 1 or 3, so it is written as an object with the names "1" and "3".
    std::size_t keys = 0;
    lua_pushnil(L);
    while (lua_next(L, index)) {
        ++keys;
        if (lua_type(L, -2) != LUA_TNUMBER) array = false;
        // Drops the value but keeps the key, which lua_next needs to find the following entry.
        lua_pop(L, 1);
    }
    if (keys != length) array = false;
    if (array) {
        out += '[';
        for (std::size_t i = 1; i <= length; ++i) {
            if (i > 1) out += ',';
            lua_rawgeti(L, index, int(i));
            EncodeValue(L, -1, depth + 1, out);
            lua_pop(L, 1);
        }
        out += ']';
        return;
    }
    out += '{';
    bool first = true;
    lua_pushnil(L);
    while (lua_next(L, index)) {
        if (!first) out += ',';
        first = false;
        if (lua_type(L, -2) == LUA_TSTRING) {
            std::size_t len = 0;
            const char* k = lua_tolstring(L, -2, &len);
            EncodeString(k, len, out);
        } else if (lua_type(L, -2) == LUA_TNUMBER) {
            out += '"';
            EncodeNumber(lua_tonumber(L, -2), out);  // read as a number: no in-place conversion of the key
            out += '"';
        } else {
            lua_pop(L, 2);
            throw std::runtime_error("json: object keys must be text or numbers");
        }
        out += ':';
        EncodeValue(L, -1, depth + 1, out);
        lua_pop(L, 1);
    }
    out += '}';
}

int Encode(lua_State* L) {
    // encode() without an argument is an error, while encode(nil) gives "null".
    luaL_checkany(L, 1);
    lua_settop(L, 1);
    LuaSandbox* sandbox = LuaSandbox::Of(L);
    if (!sandbox->Guard([&] {
            // A failed run leaves partial text behind, so the string is emptied before use as well
            // as after.
            sandbox->scratch.clear();
            EncodeValue(L, 1, 0, sandbox->scratch);
        })) {
        // Discards what the interrupted walk left on the stack. The error is raised here, outside
        // the lambda, once the C++ exception has been dealt with.
        lua_settop(L, 1);
        return LuaSandbox::RaiseLastError(L);
    }
    // This push may raise on lack of memory. The text lives in the sandbox and not in a local
    // string, so no destructor is skipped.
    lua_pushlstring(L, sandbox->scratch.data(), sandbox->scratch.size());
    sandbox->scratch.clear();
    return 1;
}

}  // namespace

// Leaves the new table on top of the stack; storing it under a name is up to the caller.
void LuaJson::Open(lua_State* L) {
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, Encode);
    lua_setfield(L, -2, "encode");
    lua_pushcfunction(L, Decode);
    lua_setfield(L, -2, "decode");
}
