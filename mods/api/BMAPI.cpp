/*
 * Gives a Lua script its global `bm` object, through which it stores data on its block, casts
 * rays, plays sounds, builds items and changes the block's look. Install creates the object and
 * its lookup chain; afterwards each method checks `self` and its arguments, does the C++ work
 * inside Run, and pushes results once Run has returned. That order matters because Lua errors jump
 * over destructors while C++ exceptions must not cross Lua's frames. Text results travel through
 * the sandbox's scratch string, which outlives such a jump. The stores share one byte count, held
 * by the script's holder and updated with every change.
 */
#include "mods/api/BMAPI.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>

#include "blocks/mods/SimpleModBlock.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/Root.h"
#include "core/RootHooks.h"
#include "core/events/BuildFromModEventArgs.h"
#include "core/util/Guid.h"
#include "engine/platform/Debug.h"
#include "core/connections/Connection.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Files.h"
#include "engine/scene/LayerMask.h"
#include "mods/ModFiles.h"
#include "engine/scene/Transform.h"
#include "mods/RootsManager.h"
#include "player/character/FirstPersonController.h"
#include "mods/api/LuaValues.h"
#include "mods/api/ScriptObjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "mods/LuaScriptHolder.h"
#include "mods/ModSettings.h"
#include "mods/detail/LuaSandbox.h"

namespace {

constexpr const char* kMeta = "bm.BMAPI";

// Lives in memory that Lua allocates and frees as a plain block: no constructor or destructor
// runs, so members must stay trivial and Install must set each of them.
struct Self {
    LuaScriptHolder* holder;
    // Kept as slot and generation, not as a pointer, and resolved at each read of bm.Player.
    std::uint32_t playerSlot, playerGeneration;  // the local player when the script was loaded
    // DeltaTime and FixedDeltaTime are plain fields of a table on `bm`'s lookup chain, read without a
    // call; before each call into the state they are brought up to date (they change only between
    // the engine's steps). `clockRef`: {that table, "DeltaTime", "FixedDeltaTime"} in the registry.
    float deltaTime, fixedDeltaTime;
    int clockRef;
};

// Raw writes of fields that exist: nothing here allocates or raises.
void SyncClock(lua_State* L, void* ud) {
    auto* self = static_cast<Self*>(ud);
    const float dt = Time::deltaTime();
    const float fixed = Time::fixedDeltaTime();
    // Usually neither value has changed since the last call, and the tables are left alone.
    if (dt == self->deltaTime && fixed == self->fixedDeltaTime) return;
    // Room for the deepest moment: the registry triple, the clock table, a key and a value. If the
    // stack cannot grow, the cached values stay old as well, so the next call tries again.
    if (!lua_checkstack(L, 4)) return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, self->clockRef);
    lua_rawgeti(L, -1, 1);
    // The key strings come from the triple because pushing a C string here could allocate.
    lua_rawgeti(L, -2, 2);
    lua_pushnumber(L, dt);
    lua_rawset(L, -3);
    lua_rawgeti(L, -2, 3);
    lua_pushnumber(L, fixed);
    lua_rawset(L, -3);
    lua_pop(L, 2);
    // Updated after the table writes, so these fields mirror what scripts read.
    self->deltaTime = dt;
    self->fixedDeltaTime = fixed;
}

// A state has one `bm` object, and each of its functions (methods, __newindex, the members' lookup)
// holds it as its first upvalue, which also keeps it alive: `self` is checked by identity, with no
// table lookup.
Self* TestSelf(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA) return nullptr;
    void* self = lua_touserdata(L, index);
    // Upvalue 1 belongs to the running C function, so this works only inside closures created with
    // `bm` as their first upvalue.
    return self == lua_touserdata(L, lua_upvalueindex(1)) ? static_cast<Self*>(self) : nullptr;
}

// Every method is called with ':'; "." leaves the object out and is named in the error.
LuaScriptHolder* CheckSelf(lua_State* L) {
    auto* self = TestSelf(L, 1);
    if (!self) {
        // luaL_error jumps out and does not come back, so callers may use the returned holder
        // without a test.
        luaL_error(L, "BMAPI method called without its object (use bm:Method(...), not bm.Method(...))");
        return nullptr;
    }
    return self->holder;
}

SimpleModBlock& BlockOf(LuaScriptHolder* holder) {
    SimpleModBlock* block = holder ? holder->Block() : nullptr;
    // Throws a C++ exception, so BlockOf must be called inside Run, which turns it into a Lua
    // error.
    if (!block) throw std::runtime_error("the block of this script no longer exists");
    return *block;
}

double CheckFinite(lua_State* L, int index) {
    const double v = luaL_checknumber(L, index);
    if (!std::isfinite(v)) luaL_argerror(L, index, "number is not finite");
    return v;
}

int CheckInt(lua_State* L, int index) {
    // The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2. The range is tested on the
    // double first, because converting a value that does not fit is undefined.
    const double v = CheckFinite(L, index);
    if (v < double(std::numeric_limits<int>::min()) || v > double(std::numeric_limits<int>::max()))
        luaL_argerror(L, index, "number out of integer range");
    return int(v);
}

float CheckFloat(lua_State* L, int index) {
    const double v = CheckFinite(L, index);
    if (std::fabs(v) > double(std::numeric_limits<float>::max())) luaL_argerror(L, index, "number out of range");
    return float(v);
}

// A 3-vector from an array table {x, y, z}; more elements are ignored.
Vector3 CheckVector3(lua_State* L, int index) {
    luaL_checktype(L, index, LUA_TTABLE);
    float v[3];
    for (int i = 0; i < 3; ++i) {
        // Raw access runs no metamethod, so no script code can interfere between the components.
        // `index` must be positive, since a negative one would shift with each push.
        lua_rawgeti(L, index, i + 1);
        // Tests the actual type, so a numeric string such as "1" is refused here although
        // luaL_checknumber would take it.
        if (lua_type(L, -1) != LUA_TNUMBER) luaL_argerror(L, index, "vector needs three numbers");
        const double d = lua_tonumber(L, -1);
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
            luaL_argerror(L, index, "vector component not finite");
        v[i] = float(d);
        lua_pop(L, 1);
    }
    return {v[0], v[1], v[2]};
}

void PushVector3(lua_State* L, const Vector3& v) {
    lua_createtable(L, 3, 0);
    lua_pushnumber(L, v.x);
    lua_rawseti(L, -2, 1);
    lua_pushnumber(L, v.y);
    lua_rawseti(L, -2, 2);
    lua_pushnumber(L, v.z);
    lua_rawseti(L, -2, 3);
}

const char* CheckKey(lua_State* L, int index, std::size_t* len) {
    // The pointer belongs to the Lua string and is valid while the argument stays on the stack.
    // Keys may contain zero bytes, so the length always travels with it.
    const char* key = luaL_checklstring(L, index, len);
    if (*len > ModSettings::MaxDataKeyBytes) luaL_argerror(L, index, "key too long");
    return key;
}

LuaSandbox& SandboxOf(lua_State* L) { return *LuaSandbox::Of(L); }

// Runs `f` in Guard; on a C++ exception raises its text as a Lua error. Returns only on success.
template <class F>
void Run(lua_State* L, F&& f) {
    // RaiseLastError jumps past the caller, skipping destructors there; callers therefore keep
    // strings and other owning objects inside `f`.
    if (!SandboxOf(L).Guard(f)) LuaSandbox::RaiseLastError(L);
}

// Data store: one family per value kind.
template <class V>
std::map<std::string, V>& Store(SimpleModBlock& b);
// Each specialisation picks the map by value type, so the same key can hold an int and a string
// side by side. The entry limit in Put applies to each map separately, the byte limit to all of
// them together.
template <>
std::map<std::string, int>& Store(SimpleModBlock& b) { return b.DataInt; }
template <>
std::map<std::string, std::string>& Store(SimpleModBlock& b) { return b.DataString; }
template <>
std::map<std::string, bool>& Store(SimpleModBlock& b) { return b.DataBoolean; }
template <>
std::map<std::string, float>& Store(SimpleModBlock& b) { return b.DataFloat; }
template <>
std::map<std::string, Vector3>& Store(SimpleModBlock& b) { return b.DataVector3; }

// What an entry counts against ModSettings::MaxDataBytes: its key and value, and a fixed share for
// its place in the store and the save.
constexpr std::size_t kEntryBytes = 16;
template <class V>
std::size_t ValueBytes(const V& value) {
    // Text counts by its length, every other kind a flat 16. An int under "score" costs 16 + 5 +
    // 16 = 37 bytes, and "Bob" under "name" costs 16 + 4 + 3 = 23.
    if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) return value.size();
    else return 16;
}
template <class V>
std::size_t KindBytes(const std::map<std::string, V>& map) {
    std::size_t n = 0;
    for (const auto& [k, v] : map) n += kEntryBytes + k.size() + ValueBytes(v);
    return n;
}
// The block's stored bytes, counted from its maps the first time (a restored level brings them).
std::size_t& DataBytes(LuaScriptHolder* h) {
    // Counted once, then kept up to date by Put, Delete and Clear. Code that changes the maps
    // another way while the count is set would leave it wrong.
    if (!h->DataBytes) {
        SimpleModBlock& b = BlockOf(h);
        h->DataBytes = KindBytes(b.DataInt) + KindBytes(b.DataString) + KindBytes(b.DataBoolean) +
                       KindBytes(b.DataFloat) + KindBytes(b.DataVector3);
    }
    return *h->DataBytes;
}

// `value` is the value itself, or a view of a text; nothing with a destructor outlives Run, since
// the errors below longjmp.
template <class V, class Arg = V>
void Put(lua_State* L, LuaScriptHolder* holder, const char* key, std::size_t keyLen, Arg value) {
    // The verdict is carried out of the lambda so that luaL_error is raised after the key string
    // has been destroyed.
    enum { kStored, kTooManyKeys, kTooManyBytes } outcome = kStored;
    Run(L, [&] {
        auto& map = Store<V>(BlockOf(holder));
        // Must be fetched before the map changes: a first count made afterwards would already
        // include the new entry, and it would be added a second time below.
        std::size_t& bytes = DataBytes(holder);
        std::string k(key, keyLen);
        auto it = map.find(k);
        // Replacing "Bob" by "Robert" under "name" compares 23 with 26, so just three bytes are
        // added.
        const std::size_t before = it == map.end() ? 0 : kEntryBytes + keyLen + ValueBytes(it->second);
        const std::size_t after = kEntryBytes + keyLen + ValueBytes(value);
        if (it == map.end() && map.size() >= ModSettings::MaxDataEntries) {
            outcome = kTooManyKeys;
        } else if (after > before && bytes - before + after > ModSettings::MaxDataBytes) {
            outcome = kTooManyBytes;
        } else {
            if (it != map.end()) it->second = V(value);
            else map.emplace(std::move(k), V(value));
            bytes = bytes - before + after;
        }
    });
    if (outcome == kTooManyKeys) luaL_error(L, "data store full (%d keys)", int(ModSettings::MaxDataEntries));
    if (outcome == kTooManyBytes) luaL_error(L, "data store full (%d bytes)", int(ModSettings::MaxDataBytes));
}

template <class V>
bool Get(lua_State* L, LuaScriptHolder* holder, const char* key, std::size_t keyLen, V* out) {
    // Tells a stored zero, false or empty text from a missing key, so the caller knows when to
    // return the script's default.
    bool found = false;
    Run(L, [&] {
        auto& map = Store<V>(BlockOf(holder));
        const auto it = map.find(std::string(key, keyLen));
        if (it == map.end()) return;
        found = true;
        if constexpr (std::is_same_v<V, std::string>) {
            // A local string would be lost if the later push into Lua raised an error, so the text
            // waits in the sandbox and `out` is not touched for this kind.
            SandboxOf(L).scratch = it->second;
        } else {
            *out = it->second;
        }
    });
    return found;
}

template <class V>
int Delete(lua_State* L) {
    LuaScriptHolder* holder = CheckSelf(L);
    std::size_t len = 0;
    const char* key = CheckKey(L, 2, &len);
    Run(L, [&] {
        auto& map = Store<V>(BlockOf(holder));
        const auto it = map.find(std::string(key, len));
        // Deleting a key that is not stored does nothing and raises no error.
        if (it == map.end()) return;
        // Subtracted before the erase: the entry must still be there for its size, and for the
        // first count if none has been made.
        DataBytes(holder) -= kEntryBytes + it->first.size() + ValueBytes(it->second);
        map.erase(it);
    });
    return 0;
}

template <class V>
int Clear(lua_State* L) {
    LuaScriptHolder* holder = CheckSelf(L);
    Run(L, [&] {
        auto& map = Store<V>(BlockOf(holder));
        // Measured while the map is still full, for the same reason as in Delete.
        DataBytes(holder) -= KindBytes(map);
        map.clear();
    });
    return 0;
}

int SetInt(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    std::size_t len = 0;
    const char* key = CheckKey(L, 2, &len);
    // CheckInt runs before Put is entered, so a bad value raises its error with the store
    // unchanged.
    Put<int>(L, h, key, len, CheckInt(L, 3));
    return 0;
}
int GetInt(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    std::size_t len = 0;
    const char* key = CheckKey(L, 2, &len);
    int v = 0;
    // With "score" stored as 5, GetInt("score", 9) gives 5; without the key it gives the 9 back.
    // The default is returned as passed, with no check that it is a number.
    if (Get<int>(L, h, key, len, &v)) lua_pushinteger(L, v);
    else lua_pushvalue(L, 3);
    return 1;
}
int SetFloat(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    std::size_t len = 0;
    const char* key = CheckKey(L, 2, &len);
    // Stored in single precision: a script that writes 0.1 reads back a number slightly off 0.1.
    Put<float>(L, h, key, len, CheckFloat(L, 3));
    return 0;
}
int GetFloat(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    std::size_t len = 0;
    const char* key = CheckKey(L, 2, &len);
    float v = 0;
    if (Get<float>(L, h, key, len, &v)) lua_pushnumber(L, v);
    else lua_pushvalue(L, 3);
    return 1;
}
int SetBool(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    std::size_t len = 0;
    const char* key = CheckKey(L, 2, &len);
    // An omitted argument is an error, while an explicit nil counts as false. Under Lua's rule 0
    // and the empty text are true.
    luaL_checkany(L, 3);
    Put<bool>(L, h, key, len, lua_toboolean(L, 3) != 0);
    return 0;
}
int GetBool(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    std::size_t len = 0;
    const char* key = CheckKey(L, 2, &len);
    bool v = false;
    if (Get<bool>(L, h, key, len, &v)) lua_pushboolean(L, v);
    else lua_pushvalue(L, 3);
    return 1;
}
int SetString(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    std::size_t len = 0, valueLen = 0;
    const char* key = CheckKey(L, 2, &len);
    const char* value = luaL_checklstring(L, 3, &valueLen);
    if (valueLen > ModSettings::MaxDataTextBytes) return luaL_argerror(L, 3, "text too long");
    // Passes a view of Lua's own string; the owning copy is made inside Run, so no destructor is
    // pending when Put raises an error.
    Put<std::string, std::string_view>(L, h, key, len, std::string_view(value, valueLen));
    return 0;
}
int GetString(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    std::size_t len = 0;
    const char* key = CheckKey(L, 2, &len);
    std::string* unused = nullptr;
    if (Get<std::string>(L, h, key, len, unused)) {
        LuaSandbox& s = SandboxOf(L);
        // Copied by length, so zero bytes inside the text survive.
        lua_pushlstring(L, s.scratch.data(), s.scratch.size());
        s.scratch.clear();
    } else {
        lua_pushvalue(L, 3);
    }
    return 1;
}
int SetVector3(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    std::size_t len = 0;
    const char* key = CheckKey(L, 2, &len);
    Put<Vector3>(L, h, key, len, CheckVector3(L, 3));
    return 0;
}
int GetVector3(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    std::size_t len = 0;
    const char* key = CheckKey(L, 2, &len);
    Vector3 v{};
    if (Get<Vector3>(L, h, key, len, &v)) PushVector3(L, v);
    else lua_pushvalue(L, 3);
    return 1;
}

int SetConnectionOutput(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    luaL_checkany(L, 2);
    const bool value = lua_toboolean(L, 2) != 0;
    const double index = luaL_checknumber(L, 3);
    // Point numbers outside 1..count are ignored; check before converting.
    if (!std::isfinite(index) || index < 1 || index > 1e6) return 0;
    // The fraction is dropped, so 2.7 addresses point 2.
    const int n = int(index);
    Run(L, [&] { BlockOf(h).SetConnectionOutput(value, n); });
    return 0;
}

int EnableButton(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    luaL_checkany(L, 2);
    // A plain bool assignment cannot throw, so no Run is needed; the text setters below allocate
    // and do use it.
    h->ButtonEnabled = lua_toboolean(L, 2) != 0;
    return 0;
}
int SetButtonText(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    std::size_t len = 0;
    const char* text = luaL_checklstring(L, 2, &len);
    if (len > ModSettings::MaxDataTextBytes) return luaL_argerror(L, 2, "text too long");
    Run(L, [&] { h->ButtonText.assign(text, len); });
    return 0;
}
int SetButtonIcon(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    std::size_t len = 0;
    const char* text = luaL_checklstring(L, 2, &len);
    if (len > ModSettings::MaxDataKeyBytes * 4) return luaL_argerror(L, 2, "name too long");
    Run(L, [&] { h->ButtonIcon.assign(text, len); });
    return 0;
}
int Send(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    std::size_t len = 0;
    const char* text = luaL_checklstring(L, 2, &len);
    Run(L, [&] { BlockOf(h).Send(std::string(text, len)); });
    return 0;
}

int FindMultiBlock(lua_State* L) {
    CheckSelf(L);
    std::size_t len = 0;
    const char* guid = luaL_checklstring(L, 2, &len);
    // Stays null when there is no registry.
    MultiBlock* item = nullptr;
    Run(L, [&] {
        if (MultiblocksManager* registry = MultiblocksManager::Instance())
            item = registry->GetMultiBlock(std::string_view(guid, len));
    });
    ScriptObjects::PushMultiBlock(L, item);
    return 1;
}

// The far end of link `link` (1-based, in link order) of point `point`: incoming or outgoing.
int TryGetMultiBlockFromConnection(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    const double point = LuaValues::CheckFinite(L, 2);
    luaL_checkany(L, 3);
    const bool incoming = lua_toboolean(L, 3) != 0;
    const double link = LuaValues::CheckFinite(L, 4);
    MultiBlock* other = nullptr;
    // Range-tested as doubles, since converting a negative or huge number to size_t is undefined.
    // Values outside the range leave `other` null instead of raising an error.
    if (point >= 1 && point <= 1e6 && link >= 1 && link <= 1e6) {
        const std::size_t p = std::size_t(point), n = std::size_t(link);
        Run(L, [&] {
            const MultiBlock* item = BlockOf(h).GetComponent<MultiBlock>();
            // Point 1 is Connections[0]; a point past the end, like a missing link below, ends the
            // search with `other` still null.
            if (!item || p > item->Connections.size()) return;
            const Connection* c = item->Connections[p - 1].get();
            if (!c) return;
            const auto& links = incoming ? c->IncomingConnections : c->OutgoingConnections;
            if (n > links.size()) return;
            // The far connection leads to its main object and from there to the MultiBlock; each
            // step may be empty and is tested before the next.
            const Connection* far = links[n - 1].Connection.get();
            const GameObject* main = far ? far->MainObject.get() : nullptr;
            other = main ? main->GetComponent<MultiBlock>() : nullptr;
        });
    }
    ScriptObjects::PushMultiBlock(L, other);
    return 1;
}

// Rays: a direction of zero length or a non-positive length hits nothing.
bool CastRay(const Vector3& pos, const Vector3& dir, float length, int mask, RaycastHit& hit) {
    // Written as a negated comparison so that NaN is refused too. A zero vector has no direction
    // to normalise.
    if (!(length > 0) || dir.sqrMagnitude() == 0) return false;
    // Normalising makes `length` the true reach: direction {0, 0, 10} with length 5 still ends 5
    // units away.
    return Physics::Raycast(pos, dir.normalized(), hit, length, mask);
}

int Raycast(lua_State* L) {
    CheckSelf(L);
    const Vector3 pos = LuaValues::CheckVector3(L, 2);
    const Vector3 dir = LuaValues::CheckVector3(L, 3);
    const float length = LuaValues::CheckFloat(L, 4);
    const bool player = lua_toboolean(L, 5) != 0;
    // What the script receives when nothing is hit; a real distance is not negative.
    float distance = -1;
    Run(L, [&] {
        int mask = LayerMask::GetMask({"Default", "PaintTrigger", "Bearing", "Shield", "Projectile"});
        if (player) mask |= LayerMask::GetMask({"Player"});
        RaycastHit hit;
        if (CastRay(pos, dir, length, mask, hit)) distance = hit.distance;
    });
    lua_pushnumber(L, distance);
    return 1;
}

int TryGetMultiBlock(lua_State* L) {
    CheckSelf(L);
    const Vector3 pos = LuaValues::CheckVector3(L, 2);
    const Vector3 dir = LuaValues::CheckVector3(L, 3);
    const float length = LuaValues::CheckFloat(L, 4);
    MultiBlock* item = nullptr;
    Run(L, [&] {
        RaycastHit hit;
        // Fewer layers than in Raycast: bearings, shields, projectiles and the player do not stop
        // this ray.
        if (!CastRay(pos, dir, length, LayerMask::GetMask({"Default", "PaintTrigger"}), hit)) return;
        // The collider may sit on a child object, so the MultiBlock is looked for upwards from it.
        if (const Collider* c = hit.collider()) item = c->GetComponentInParent<MultiBlock>(true);
    });
    ScriptObjects::PushMultiBlock(L, item);
    return 1;
}

// The block's own audio source, added on first use.
AudioSource& SourceOf(LuaScriptHolder* h) {
    SimpleModBlock& b = BlockOf(h);
    AudioSource* source = b.GetComponent<AudioSource>();
    if (!source) {
        source = b.gameObject()->AddComponent<AudioSource>();
        // Turned off on a freshly added source, so that PlaySound decides when it starts.
        source->SetPlayOnAwake(false);
    }
    return *source;
}

int SetSoundVolume(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    const float v = LuaValues::CheckFloat(L, 2);
    Run(L, [&] { SourceOf(h).SetVolume(v); });
    return 0;
}

int SetSoundLoop(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    luaL_checkany(L, 2);
    const bool loop = lua_toboolean(L, 2) != 0;
    Run(L, [&] { SourceOf(h).SetLoop(loop); });
    return 0;
}

constexpr std::uintmax_t kMaxSoundBytes = std::uintmax_t{32} << 20;

// Reads the WAV file of the mod's folder itself (no address a script could point elsewhere); a
// missing, outside or broken file plays nothing.
int PlaySound(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    std::size_t len = 0;
    const char* name = luaL_checklstring(L, 2, &len);
    Run(L, [&] {
        const auto path = ModFiles::ResolveInMod(h->ModInfo._dirname, std::string_view(name, len));
        std::error_code ec;
        // The order counts: `path` is tested before it is dereferenced, and `ec` is read after
        // file_size has set it. The size limit applies before the file is loaded.
        if (!path || !Files::IsFile(*path) || std::filesystem::file_size(*path, ec) > kMaxSoundBytes || ec) {
            Debug::LogWarning("mod sound not found: " + std::string(name, len));
            return;
        }
        std::string error;
        auto clip = AudioClip::FromWavFile(*path, &error);
        if (!clip) {
            Debug::LogWarning("mod sound not played: " + error);
            return;
        }
        // Fetched after the clip has loaded, so a bad file adds no audio source to the block and
        // leaves the current clip alone.
        AudioSource& source = SourceOf(h);
        source.SetClip(std::move(clip));
        source.Play();
    });
    return 0;
}

int Destroy(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    Run(L, [&] {
        if (MultiBlock* item = BlockOf(h).GetComponent<MultiBlock>()) ScriptObjects::RequestDelete(*item);
    });
    return 0;
}

// Shared by all scripts, because a nested build usually runs in the new block's own script state.
int gBuildDepth = 0;  // CreateMultiblock calls in progress (a built block's onPlace may build again)

int CreateMultiblock(lua_State* L) {
    LuaScriptHolder* h = CheckSelf(L);
    std::size_t typeLen = 0, uuidLen = 0;
    const char* typeText = luaL_checklstring(L, 2, &typeLen);
    Root* root = ScriptObjects::CheckRoot(L, 3);
    const Vector3 position = LuaValues::CheckVector3(L, 4);
    const Quaternion rotation = LuaValues::CheckQuaternion(L, 5);
    // An omitted or nil argument leaves uuidLen at 0, so the empty text is assigned below.
    const char* uuid = lua_isnoneornil(L, 6) ? "" : luaL_checklstring(L, 6, &uuidLen);
    if (!root) {
        lua_pushnil(L);
        return 1;
    }
    // A build costs budget and counts towards the caps of this call and of the script.
    LuaSandbox& sandbox = SandboxOf(L);
    // calls() tells one call into the script from the next: three builds in one call count
    // together, and the first build in a later call starts again from 0.
    if (h->BuildCall != sandbox.calls()) {
        h->BuildCall = sandbox.calls();
        h->BuildsInCall = 0;
    }
    if (h->BuildsInCall >= ModSettings::MaxBuildsPerCall)
        return luaL_error(L, "CreateMultiblock: more than %d builds in one call", ModSettings::MaxBuildsPerCall);
    if (h->Builds >= ModSettings::MaxBuilds)
        return luaL_error(L, "CreateMultiblock: this script built its %d items", ModSettings::MaxBuilds);
    // Charged after both caps, so a refused build costs no budget. The counters rise after the
    // charge and before the attempt, so an unknown item type still uses up one build.
    if (!sandbox.Charge(ModSettings::BuildCost)) return LuaSandbox::RaiseStop(L);
    ++h->BuildsInCall;
    ++h->Builds;
    bool built = false;
    Run(L, [&] {
        const auto type = ParseItemTypeName(std::string_view(typeText, typeLen));
        if (!type) {
            Debug::LogError("itemType " + std::string(typeText, typeLen) + " not found");
            return;
        }
        RootsManager* roots = RootsManager::Instance();
        // Found again through the registry, so a Root that is not registered gets no build even if
        // the script holds it.
        Root* registered = roots ? roots->GetRoot(root->GUID.ToString()) : nullptr;
        if (!registered) {
            Debug::LogError("root not found");
            return;
        }
        // A block building its own kind in onPlace would recurse for ever.
        if (gBuildDepth >= ModSettings::MaxPlaceNesting) {
            Debug::LogError("CreateMultiblock: builds nested too deeply");
            return;
        }
        BuildFromModEventArgs args;
        args.ItemType = *type;
        args.Root = registered;
        args.ModUuid.assign(uuid, uuidLen);
        args.RelativePosition = position;
        args.RelativeRotation = rotation;
        // Chosen here, before the event, so that the finished item can be looked up by it
        // afterwards.
        args.MultiblockGuid = Guid::NewGuid().ToString();
        ++gBuildDepth;
        // Lowers the depth when the lambda ends, also when a listener throws; a missed decrement
        // would count against every later build.
        struct Leave {
            ~Leave() { --gBuildDepth; }
        } leave;
        EventBus::DispatchEvent("BuildFromMod", args);
        // The GUID only when the item really stands on that Root ("nothing was built" gives nil).
        MultiblocksManager* items = MultiblocksManager::Instance();
        MultiBlock* item = items ? items->GetMultiBlock(args.MultiblockGuid) : nullptr;
        if (!item || item->Root.get() != registered) return;
        // Set after the dispatch, once the item is confirmed; pushing into Lua waits until Run has
        // returned because it can raise an error.
        sandbox.scratch = args.MultiblockGuid;
        built = true;
    });
    if (!built) {
        lua_pushnil(L);
        return 1;
    }
    LuaValues::PushScratch(L);
    return 1;
}

// Names that scripts call on `bm`. luaL_setfuncs stops at the null pair, so it must stay last.
const luaL_Reg kMethods[] = {
    {"FindMultiBlock", FindMultiBlock},
    {"Destroy", Destroy},
    {"TryGetMultiBlockFromConnection", TryGetMultiBlockFromConnection},
    {"TryGetMultiBlock", TryGetMultiBlock},
    {"Raycast", Raycast},
    {"SetSoundVolume", SetSoundVolume},
    {"SetSoundLoop", SetSoundLoop},
    {"PlaySound", PlaySound},
    {"CreateMultiblock", CreateMultiblock},
    {"SetInt", SetInt},
    {"GetInt", GetInt},
    {"DeleteInt", Delete<int>},
    {"ClearInt", Clear<int>},
    {"SetString", SetString},
    {"GetString", GetString},
    {"DeleteString", Delete<std::string>},
    {"ClearString", Clear<std::string>},
    {"SetBool", SetBool},
    {"GetBool", GetBool},
    {"DeleteBool", Delete<bool>},
    {"ClearBool", Clear<bool>},
    {"SetFloat", SetFloat},
    {"GetFloat", GetFloat},
    {"DeleteFloat", Delete<float>},
    {"ClearFloat", Clear<float>},
    {"SetVector3", SetVector3},
    {"GetVector3", GetVector3},
    {"DeleteVector3", Delete<Vector3>},
    {"ClearVector3", Clear<Vector3>},
    {"SetConnectionOutput", SetConnectionOutput},
    {"EnableButton", EnableButton},
    {"SetButtonText", SetButtonText},
    {"SetButtonIcon", SetButtonIcon},
    {"Send", Send},
    {nullptr, nullptr},
};

// Looks: text properties read the block's value (its own, else the description's).
enum class Look { Dif, Nor, Met, Mesh };

bool LookOf(const char* key, Look* out) {
    if (std::strcmp(key, "DifTexture") == 0) *out = Look::Dif;
    else if (std::strcmp(key, "NorTexture") == 0) *out = Look::Nor;
    else if (std::strcmp(key, "MetTexture") == 0) *out = Look::Met;
    else if (std::strcmp(key, "Mesh") == 0) *out = Look::Mesh;
    else return false;
    return true;
}

// The members that are neither methods nor clock fields. `bm`'s __index is its methods table, whose
// own __index is the clock table, so those are found by the interpreter without a call; this is the
// clock table's __index, reached only when both miss.
int Index(lua_State* L) {
    // Lua passes the table whose lookup missed, so argument 1 is the clock table, not `bm`; `bm`
    // itself is upvalue 1.
    if (!lua_rawequal(L, 1, lua_upvalueindex(2))) return luaL_error(L, "BMAPI expected");
    auto* self = static_cast<Self*>(lua_touserdata(L, lua_upvalueindex(1)));
    const char* key = luaL_checkstring(L, 2);
    // Scripts may change it (and another state's script, while this one waits in a call): read each time.
    if (std::strcmp(key, "TimeScale") == 0) {
        lua_pushnumber(L, Time::timeScale());
        return 1;
    }
    LuaScriptHolder* h = self->holder;
    if (std::strcmp(key, "MultiBlock") == 0 || std::strcmp(key, "Root") == 0) {
        MultiBlock* item = nullptr;
        Run(L, [&] { item = BlockOf(h).GetComponent<MultiBlock>(); });
        // Two names reach this branch, so the first letter is enough to tell them apart.
        if (key[0] == 'M') ScriptObjects::PushMultiBlock(L, item);
        else ScriptObjects::PushRoot(L, item ? item->Root.get() : nullptr);
        return 1;
    }
    if (std::strcmp(key, "GroundRoot") == 0) {
        Root* ground = nullptr;
        // With no hook installed, `ground` stays null.
        Run(L, [&] { ground = RootHooks::GroundRoot ? RootHooks::GroundRoot() : nullptr; });
        ScriptObjects::PushRoot(L, ground);
        return 1;
    }
    if (std::strcmp(key, "Player") == 0) {
        Object* player = detail::ResolveObject(self->playerSlot, self->playerGeneration);
        // dynamic_cast of a null pointer is null, so a player that no longer resolves is passed on
        // as null.
        ScriptObjects::PushPlayer(L, dynamic_cast<Transform*>(player));
        return 1;
    }
    if (std::strcmp(key, "Quaternion") == 0) {
        ScriptObjects::PushQuaternionApi(L);
        return 1;
    }
    if (std::strcmp(key, "Scale") == 0) {
        float scale = 0;
        Run(L, [&] { scale = BlockOf(h).MeshScale(); });
        lua_pushnumber(L, scale);
        return 1;
    }
    Look look;
    if (LookOf(key, &look)) {
        LuaSandbox& s = SandboxOf(L);
        Run(L, [&] {
            SimpleModBlock& b = BlockOf(h);
            s.scratch = look == Look::Dif   ? b.DifTexture()
                        : look == Look::Nor ? b.NorTexture()
                        : look == Look::Met ? b.MetTexture()
                                            : b.MeshPath();
        });
        lua_pushlstring(L, s.scratch.data(), s.scratch.size());
        s.scratch.clear();
        return 1;
    }
    // Unknown names read as nil without an error, so a script can test whether a member exists.
    lua_pushnil(L);
    return 1;
}

// Userdata has no fields of its own, so every write to `bm` arrives here. Methods and the clock
// fields are not handled and end in the error at the bottom, which makes them read-only.
int NewIndex(lua_State* L) {
    auto* self = TestSelf(L, 1);
    if (!self) return luaL_error(L, "BMAPI expected");
    const char* key = luaL_checkstring(L, 2);
    LuaScriptHolder* h = self->holder;
    if (std::strcmp(key, "TimeScale") == 0) {
        const double v = CheckFinite(L, 3);
        // Bounds are inclusive. The value goes to the engine's shared clock and is not kept per
        // block.
        if (v < 0 || v > 100) return luaL_argerror(L, 3, "TimeScale must be in 0..100");
        Time::SetTimeScale(float(v));
        return 0;
    }
    if (std::strcmp(key, "Scale") == 0) {
        const float v = CheckFloat(L, 3);
        Run(L, [&] {
            SimpleModBlock& b = BlockOf(h);
            // Stored first, then applied: ApplyScale takes no argument and relies on the block's
            // own value. The look setters below keep the same order.
            b.SetMeshScale(v);
            b.ApplyScale();
        });
        return 0;
    }
    Look look;
    if (LookOf(key, &look)) {
        std::size_t len = 0;
        const char* value = luaL_checklstring(L, 3, &len);
        if (len > ModSettings::MaxDataKeyBytes * 4) return luaL_argerror(L, 3, "name too long");
        Run(L, [&] {
            SimpleModBlock& b = BlockOf(h);
            // Built inside Run, so it is destroyed before any Lua error is raised.
            std::string v(value, len);
            switch (look) {
                case Look::Dif: b.SetDifTexture(std::move(v)); b.ApplyDifTexture(); break;
                case Look::Nor: b.SetNorTexture(std::move(v)); b.ApplyNorTexture(); break;
                case Look::Met: b.SetMetTexture(std::move(v)); b.ApplyMetTexture(); break;
                case Look::Mesh: b.SetMeshPath(std::move(v)); b.ApplyMesh(); break;
            }
        });
        return 0;
    }
    return luaL_error(L, "BMAPI member '%s' cannot be written", key);
}

}  // namespace

// Runs as a Lua C function with the holder as a userdata pointer in argument 1. The holder is kept
// as a raw pointer, so it must outlive the script's calls.
int BMAPI::Install(lua_State* L) {
    auto* holder = static_cast<LuaScriptHolder*>(lua_touserdata(L, 1));
    auto* self = static_cast<Self*>(lua_newuserdata(L, sizeof(Self)));
    self->holder = holder;
    // Values used when no player exists at load time; a player that appears later is not picked
    // up.
    self->playerSlot = self->playerGeneration = 0;
    if (const auto* fps = GameObject::FindObjectOfType<FirstPersonController>()) {
        self->playerSlot = fps->transform()->refSlot();
        self->playerGeneration = fps->transform()->refGeneration();
    }
    // One object a state: its functions know it by identity.
    if (!luaL_newmetatable(L, kMeta)) return luaL_error(L, "BMAPI is installed already");
    luaL_newlibtable(L, kMethods);
    // With three values on the stack, -3 is `bm`; setfuncs gives it to every method as upvalue 1,
    // which CheckSelf compares against.
    lua_pushvalue(L, -3);
    luaL_setfuncs(L, kMethods, 1);  // stack: bm, meta, methods
    // The clock table, behind the methods: stack bm, meta, methods, clock.
    lua_createtable(L, 0, 2);
    // Table and cache start out equal, so SyncClock writes nothing until the engine's step values
    // change.
    self->deltaTime = Time::deltaTime();
    self->fixedDeltaTime = Time::fixedDeltaTime();
    lua_pushnumber(L, self->deltaTime);
    lua_setfield(L, -2, "DeltaTime");
    lua_pushnumber(L, self->fixedDeltaTime);
    lua_setfield(L, -2, "FixedDeltaTime");
    lua_createtable(L, 3, 0);
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, 1);
    lua_pushliteral(L, "DeltaTime");
    lua_rawseti(L, -2, 2);
    lua_pushliteral(L, "FixedDeltaTime");
    lua_rawseti(L, -2, 3);
    // luaL_ref pops the triple, leaving the clock table on top again.
    self->clockRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_createtable(L, 0, 1);
    // The new metatable is on top, so -5 is `bm`; after that push, -3 is the clock table. They
    // become upvalues 1 and 2, in the order Index reads them.
    lua_pushvalue(L, -5);
    lua_pushvalue(L, -3);
    lua_pushcclosure(L, Index, 2);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_createtable(L, 0, 1);
    // Moves the new table below the clock table, so that the clock table can be stored as its
    // __index.
    lua_insert(L, -2);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);  // the methods' misses go on to the clock table
    // Completes the chain: bm.DeltaTime misses in the methods and is found in the clock table,
    // while bm.Scale misses both and reaches Index.
    lua_setfield(L, -2, "__index");
    lua_pushvalue(L, -2);
    // Carries `bm` as upvalue 1, as TestSelf requires.
    lua_pushcclosure(L, NewIndex, 1);
    lua_setfield(L, -2, "__newindex");
    lua_pushliteral(L, "BMAPI");
    lua_setfield(L, -2, "__metatable");  // scripts cannot swap the metatable
    lua_setmetatable(L, -2);
    lua_setglobal(L, "bm");
    // Registered last, when clockRef is valid. The raw pointer stays good even if a script clears
    // the global: the registry keeps the metatable, whose functions hold `bm`, and Lua does not
    // move userdata.
    SandboxOf(L).SetBeforeCall(&SyncClock, self);
    return 0;
}
