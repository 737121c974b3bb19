/*
 * Runs pattern searches for scripts with a recursive backtracking matcher over raw pointers into
 * Lua strings. The script-facing functions read their arguments, fill a MatchState through
 * Prepare, then call Restart and Match at successive start places until one yields an end pointer.
 * Match recurses through the capture and repetition helpers; a null result makes them undo their
 * capture changes or try another length. PushCaptures turns the recorded captures into Lua values,
 * and Step raises a Lua error once the sandbox refuses more work.
 */
#include "mods/detail/LuaPatterns.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cctype>
#include <cstring>

#include "mods/detail/LuaSandbox.h"

// The pattern language and results are those of Lua 5.2's string library (MIT licence); the matcher
// counts its steps. Lua errors longjmp: nothing here owns a C++ object with a destructor.
namespace {

constexpr char kEsc = '%';
constexpr const char* kSpecials = "^$*+?.([%-";
// Negative lengths mark captures without a text length: one still waiting for its ')', and one
// made by '()' that records a place.
constexpr std::ptrdiff_t kCapUnfinished = -1;
constexpr std::ptrdiff_t kCapPosition = -2;

struct MatchState {
    const char* srcInit;
    const char* srcEnd;
    const char* patEnd;
    lua_State* L;
    int level;
    int depth;
    int countdown;
    struct {
        const char* init;
        std::ptrdiff_t len;
    } capture[LuaPatterns::kMaxCaptures];
};

// The ctype functions need unsigned char values; a plain char of 0x80 or above may be negative.
unsigned char U(char c) { return static_cast<unsigned char>(c); }

// The 4096th call charges 4096 steps at once, so the usual cost is a decrement. RaiseStop leaves
// by a Lua error and does not return here.
void Step(MatchState* ms) {
    if (--ms->countdown > 0) return;
    ms->countdown = LuaPatterns::kChargeEvery;
    if (!LuaSandbox::Of(ms->L)->Charge(LuaPatterns::kChargeEvery)) LuaSandbox::RaiseStop(ms->L);
}

void Prepare(MatchState* ms, lua_State* L, const char* s, size_t ls, const char* p, size_t lp) {
    ms->L = L;
    ms->srcInit = s;
    ms->srcEnd = s + ls;
    ms->patEnd = p + lp;
    ms->level = 0;
    ms->depth = LuaPatterns::kMaxDepth;
    ms->countdown = LuaPatterns::kChargeEvery;
}

// Clears what the last attempt left but keeps countdown, so many short attempts still add up to a
// charge.
void Restart(MatchState* ms) {
    ms->level = 0;
    ms->depth = LuaPatterns::kMaxDepth;
}

// Turns the digit of a back reference into an index: '%1' gives 0. '%0' and a capture still open,
// as in '(a%1)', raise an error.
int CheckCapture(MatchState* ms, int l) {
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].len == kCapUnfinished)
        return luaL_error(ms->L, "invalid capture index (%%%d)", l + 1);
    return l;
}

int CaptureToClose(MatchState* ms) {
    int level = ms->level;
    for (level--; level >= 0; level--)
        if (ms->capture[level].len == kCapUnfinished) return level;
    return luaL_error(ms->L, "invalid pattern capture");
}

const char* ClassEnd(MatchState* ms, const char* p) {
    switch (*p++) {
    case kEsc:
        if (p == ms->patEnd) luaL_error(ms->L, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^') p++;
        // The body runs before the test for ']', so a ']' directly after '[' or '[^' belongs to
        // the set: '[]a]' is one item.
        do {
            if (p == ms->patEnd) luaL_error(ms->L, "malformed pattern (missing ']')");
            if (*(p++) == kEsc && p < ms->patEnd) p++;
        } while (*p != ']');
        return p + 1;
    default: return p;
    }
}

// An upper-case letter inverts its class, so '%D' negates isdigit. A character that names no class
// stands for itself, as in '%.'.
bool MatchClass(int c, int cl) {
    bool res;
    switch (std::tolower(cl)) {
    case 'a': res = std::isalpha(c); break;
    case 'c': res = std::iscntrl(c); break;
    case 'd': res = std::isdigit(c); break;
    case 'g': res = std::isgraph(c); break;
    case 'l': res = std::islower(c); break;
    case 'p': res = std::ispunct(c); break;
    case 's': res = std::isspace(c); break;
    case 'u': res = std::isupper(c); break;
    case 'w': res = std::isalnum(c); break;
    case 'x': res = std::isxdigit(c); break;
    case 'z': res = c == 0; break;
    default: return cl == c;
    }
    return std::isupper(cl) ? !res : res;
}

// p is at '[' and ec at the closing ']'. sig is the answer on a hit, flipped by a leading '^'; no
// hit gives its opposite.
bool MatchBracketClass(int c, const char* p, const char* ec) {
    bool sig = true;
    if (*(p + 1) == '^') {
        sig = false;
        p++;
    }
    while (++p < ec) {
        if (*p == kEsc) {
            p++;
            if (MatchClass(c, U(*p))) return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            // In '[a-f]' p is now at 'f' and p - 2 at 'a', both included. A '-' just before the
            // closing ']' counts as itself.
            p += 2;
            if (U(*(p - 2)) <= c && c <= U(*p)) return sig;
        } else if (U(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

bool SingleMatch(MatchState* ms, const char* s, const char* p, const char* ep) {
    if (s >= ms->srcEnd) return false;
    const int c = U(*s);
    switch (*p) {
    case '.': return true;
    case kEsc: return MatchClass(c, U(*(p + 1)));
    case '[': return MatchBracketClass(c, p, ep - 1);
    default: return U(*p) == c;
    }
}

const char* Match(MatchState* ms, const char* s, const char* p);

// p is at the two delimiters after '%b'. For '%b()' on '(a(b)c)d' open goes 1, 2, 1, 0 and the
// result points at 'd'.
const char* MatchBalance(MatchState* ms, const char* s, const char* p) {
    if (p >= ms->patEnd - 1) luaL_error(ms->L, "malformed pattern (missing arguments to '%%b')");
    if (s >= ms->srcEnd || *s != *p) return nullptr;
    const char b = *p, e = *(p + 1);
    int open = 1;
    while (++s < ms->srcEnd) {
        Step(ms);
        // The closing delimiter is tested first, so with two equal ones, as in '%b||', the second
        // closes the match.
        if (*s == e) {
            if (--open == 0) return s + 1;
        } else if (*s == b) {
            open++;
        }
    }
    return nullptr;
}

// Greedy: counts the longest run, then tries the rest of the pattern from there down. For 'a*ab'
// on 'aaab' i reaches 3, where the rest fails, and the match succeeds with i at 2.
const char* MaxExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
    std::ptrdiff_t i = 0;
    while (SingleMatch(ms, s + i, p, ep)) {
        Step(ms);
        i++;
    }
    while (i >= 0) {
        if (const char* res = Match(ms, s + i, ep + 1)) return res;
        i--;
    }
    return nullptr;
}

// Tries the rest of the pattern before taking each further character. It needs no Step of its own,
// as each round calls Match, which counts.
const char* MinExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
    for (;;) {
        if (const char* res = Match(ms, s, ep + 1)) return res;
        if (!SingleMatch(ms, s, p, ep)) return nullptr;
        s++;
    }
}

const char* StartCapture(MatchState* ms, const char* s, const char* p, std::ptrdiff_t what) {
    const int level = ms->level;
    if (level >= LuaPatterns::kMaxCaptures) luaL_error(ms->L, "too many captures");
    ms->capture[level].init = s;
    ms->capture[level].len = what;
    ms->level = level + 1;
    const char* res = Match(ms, s, p);
    // The rest failed: give the capture back before the caller tries another way.
    if (!res) ms->level--;
    return res;
}

const char* EndCapture(MatchState* ms, const char* s, const char* p) {
    const int l = CaptureToClose(ms);
    ms->capture[l].len = s - ms->capture[l].init;
    const char* res = Match(ms, s, p);
    // Open again, so that another try can close it at a different place.
    if (!res) ms->capture[l].len = kCapUnfinished;
    return res;
}

const char* MatchCapture(MatchState* ms, const char* s, int l) {
    l = CheckCapture(ms, l);
    // A position capture's length of -2 becomes a huge size_t, so a reference to one fails the
    // size test before memcmp.
    const size_t len = size_t(ms->capture[l].len);
    if (size_t(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0) return s + len;
    return nullptr;
}

// Returns the end of the match of p at s, or null. It recurses where a choice may have to be
// undone or a capture recorded; other items advance in the loop. Cases finish by setting s to null
// or p to patEnd, not by returning, so that depth is restored at the bottom.
const char* Match(MatchState* ms, const char* s, const char* p) {
    Step(ms);
    // 200 nested calls pass and the next raises, which bounds the C stack used.
    if (ms->depth-- == 0) luaL_error(ms->L, "pattern too complex");
    while (s && p != ms->patEnd) {
        switch (*p) {
        case '(':
            s = *(p + 1) == ')' ? StartCapture(ms, s, p + 2, kCapPosition) : StartCapture(ms, s, p + 1, kCapUnfinished);
            p = ms->patEnd;  // the capture matched the rest
            continue;
        case ')':
            s = EndCapture(ms, s, p + 1);
            p = ms->patEnd;
            continue;
        case '$':
            if (p + 1 == ms->patEnd) {
                if (s != ms->srcEnd) s = nullptr;
                p = ms->patEnd;
                continue;
            }
            break;
        case kEsc:
            switch (*(p + 1)) {
            case 'b':
                s = MatchBalance(ms, s, p + 2);
                if (s) p += 4;
                continue;
            case 'f': {
                p += 2;
                if (*p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
                const char* ep = ClassEnd(ms, p);
                // Both ends of the subject count as a zero character, so '%f[%w]' matches before a
                // word that starts the text and '%f[%W]' after one that ends it.
                const char previous = s == ms->srcInit ? '\0' : *(s - 1);
                const char current = s < ms->srcEnd ? *s : '\0';
                if (!MatchBracketClass(U(previous), p, ep - 1) && MatchBracketClass(U(current), p, ep - 1)) {
                    p = ep;
                } else {
                    s = nullptr;
                }
                continue;
            }
            case '0': case '1': case '2': case '3': case '4':
            case '5': case '6': case '7': case '8': case '9':
                s = MatchCapture(ms, s, U(*(p + 1)));
                if (s) p += 2;
                continue;
            default: break;
            }
            break;
        default: break;
        }
        // A single character class, perhaps with a repetition.
        const char* ep = ClassEnd(ms, p);
        if (!SingleMatch(ms, s, p, ep)) {
            // These repetitions allow zero occurrences. With ep at patEnd this reads the zero that
            // Lua keeps after a string.
            if (*ep == '*' || *ep == '?' || *ep == '-') {
                p = ep + 1;
            } else {
                s = nullptr;
            }
            continue;
        }
        switch (*ep) {
        case '?':
            if (const char* res = Match(ms, s + 1, ep + 1)) {
                s = res;
                p = ms->patEnd;
            } else {
                p = ep + 1;
            }
            continue;
        case '+': s = MaxExpand(ms, s + 1, p, ep); p = ms->patEnd; continue;
        case '*': s = MaxExpand(ms, s, p, ep); p = ms->patEnd; continue;
        case '-': s = MinExpand(ms, s, p, ep); p = ms->patEnd; continue;
        default: s++; p = ep; continue;
        }
    }
    ms->depth++;
    return s;
}

// Index 0 without captures means the whole match, so '%1' in a replacement works for a pattern
// that has none.
void PushOneCapture(MatchState* ms, int i, const char* s, const char* e) {
    if (i >= ms->level) {
        if (i == 0) lua_pushlstring(ms->L, s, size_t(e - s));  // the whole match
        else luaL_error(ms->L, "invalid capture index");
        return;
    }
    const std::ptrdiff_t l = ms->capture[i].len;
    if (l == kCapUnfinished) luaL_error(ms->L, "unfinished capture");
    if (l == kCapPosition) lua_pushinteger(ms->L, ms->capture[i].init - ms->srcInit + 1);
    else lua_pushlstring(ms->L, ms->capture[i].init, size_t(l));
}

// find passes a null s because it has pushed the positions itself: without captures nothing is
// added, where match adds the whole text.
int PushCaptures(MatchState* ms, const char* s, const char* e) {
    const int n = ms->level == 0 && s ? 1 : ms->level;
    luaL_checkstack(ms->L, n, "too many captures");
    for (int i = 0; i < n; i++) PushOneCapture(ms, i, s, e);
    return n;
}

// Negative positions count from the end: with length 5, -1 gives 5 and -5 gives 1. One before the
// start gives 0, which the caller raises to 1.
size_t StartPosition(lua_Integer pos, size_t len) {
    if (pos >= 0) return size_t(pos);
    if (size_t(0) - size_t(pos) > len) return 0;
    return len - size_t(0 - pos) + 1;
}

// strpbrk stops at a zero, so the pattern is checked piece by piece. For 'a', zero, 'b' (l is 3)
// upto goes 0, 2, 4.
bool NoSpecials(const char* p, size_t l) {
    size_t upto = 0;
    do {
        if (std::strpbrk(p + upto, kSpecials)) return false;
        upto += std::strlen(p + upto) + 1;  // past an embedded zero
    } while (upto <= l);
    return true;
}

int FindOrMatch(lua_State* L, bool find) {
    size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    size_t init = StartPosition(luaL_optinteger(L, 3, 1), ls);
    if (init < 1) {
        init = 1;
    } else if (init > ls + 1) {
        lua_pushnil(L);
        return 1;
    }
    if (find && (lua_toboolean(L, 4) || NoSpecials(p, lp))) {
        // memmem is linear; the naive search is length times length.
        const void* at = lp == 0 ? s + init - 1 : memmem(s + init - 1, ls - init + 1, p, lp);
        if (at) {
            const char* found = static_cast<const char*>(at);
            lua_pushinteger(L, found - s + 1);
            // End positions are inclusive, so an empty pattern found from position 2 returns 2 and
            // 1.
            lua_pushinteger(L, lua_Integer(found - s + lp));
            return 2;
        }
        lua_pushnil(L);
        return 1;
    }
    MatchState ms;
    const char* s1 = s + init - 1;
    const bool anchor = *p == '^';
    if (anchor) {
        p++;
        lp--;
    }
    Prepare(&ms, L, s, ls, p, lp);
    // The start at srcEnd is tried too, since 'x*' can match the empty tail; an anchored pattern
    // gets one attempt.
    do {
        Restart(&ms);
        if (const char* res = Match(&ms, s1, p)) {
            if (find) {
                lua_pushinteger(L, s1 - s + 1);
                lua_pushinteger(L, res - s);
                return PushCaptures(&ms, nullptr, nullptr) + 2;
            }
            return PushCaptures(&ms, s1, res);
        }
    } while (s1++ < ms.srcEnd && !anchor);
    lua_pushnil(L);
    return 1;
}

int Find(lua_State* L) { return FindOrMatch(L, true); }
int MatchFn(lua_State* L) { return FindOrMatch(L, false); }

// The upvalues are the text, the pattern and the next start offset. A leading '^' is not stripped
// here, so Match compares it as a plain character.
int GmatchNext(lua_State* L) {
    size_t ls = 0, lp = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
    const char* p = lua_tolstring(L, lua_upvalueindex(2), &lp);
    MatchState ms;
    Prepare(&ms, L, s, ls, p, lp);
    for (const char* src = s + size_t(lua_tointeger(L, lua_upvalueindex(3))); src <= ms.srcEnd; src++) {
        Restart(&ms);
        if (const char* e = Match(&ms, src, p)) {
            lua_Integer next = e - s;
            if (e == src) next++;  // an empty match: go on at least one place
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return PushCaptures(&ms, src, e);
        }
    }
    return 0;
}

int Gmatch(lua_State* L) {
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, GmatchNext, 3);
    return 1;
}

void AddString(MatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
    size_t l = 0;
    const char* news = lua_tolstring(ms->L, 3, &l);
    for (size_t i = 0; i < l; i++) {
        if (news[i] != kEsc) {
            luaL_addchar(b, news[i]);
            continue;
        }
        i++;  // past the escape
        if (i >= l || !std::isdigit(U(news[i]))) {
            if (i >= l || news[i] != kEsc) luaL_error(ms->L, "invalid use of '%c' in replacement string", kEsc);
            luaL_addchar(b, news[i]);
        } else if (news[i] == '0') {
            luaL_addlstring(b, s, size_t(e - s));
        } else {
            PushOneCapture(ms, news[i] - '1', s, e);
            luaL_addvalue(b);
        }
    }
}

// Argument 3 is reached by absolute index because the buffer may keep a slot of its own above the
// arguments. The replacement value must be on top for luaL_addvalue, which pops it.
void AddValue(MatchState* ms, luaL_Buffer* b, const char* s, const char* e, int tr) {
    lua_State* L = ms->L;
    switch (tr) {
    case LUA_TFUNCTION: {
        lua_pushvalue(L, 3);
        const int n = PushCaptures(ms, s, e);
        lua_call(L, n, 1);
        break;
    }
    case LUA_TTABLE:
        PushOneCapture(ms, 0, s, e);
        lua_gettable(L, 3);
        break;
    default:
        AddString(ms, b, s, e);
        return;
    }
    if (!lua_toboolean(L, -1)) {  // nil or false: keep the original text
        lua_pop(L, 1);
        lua_pushlstring(L, s, size_t(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(b);
}

int Gsub(lua_State* L) {
    size_t srcl = 0, lp = 0;
    const char* src = luaL_checklstring(L, 1, &srcl);
    const char* p = luaL_checklstring(L, 2, &lp);
    const int tr = lua_type(L, 3);
    // A text of n characters has at most n + 1 places to match, so the default sets no limit.
    const lua_Integer maxN = luaL_optinteger(L, 4, lua_Integer(srcl) + 1);
    luaL_argcheck(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                  "string/function/table expected");
    const bool anchor = *p == '^';
    if (anchor) {
        p++;
        lp--;
    }
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    MatchState ms;
    Prepare(&ms, L, src, srcl, p, lp);
    lua_Integer n = 0;
    while (n < maxN) {
        Restart(&ms);
        Step(&ms);
        const char* e = Match(&ms, src, p);
        if (e) {
            n++;
            AddValue(&ms, &b, src, e, tr);
        }
        // A non-empty match is jumped over; otherwise one character is copied, so empty matches
        // advance too. Replacing '' by '-' in 'abc' gives '-a-b-c-' and 4.
        if (e && e > src) src = e;
        else if (src < ms.srcEnd) luaL_addchar(&b, *src++);
        else break;
        if (anchor) break;
    }
    // Text after the last attempt is kept as it was, as when maxN or an anchor ended the loop
    // early.
    luaL_addlstring(&b, src, size_t(ms.srcEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, n);
    return 2;
}

}  // namespace

// Overwrites the stock entries when the string table is on top. String values look methods up in
// that table, so s:find() gets these too.
void LuaPatterns::Open(lua_State* L) {
    const luaL_Reg functions[] = {{"find", Find}, {"match", MatchFn}, {"gmatch", Gmatch}, {"gsub", Gsub}, {nullptr, nullptr}};
    luaL_setfuncs(L, functions, 0);
}
