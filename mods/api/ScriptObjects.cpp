/*
 * Gives Lua scripts wrappers around game objects: a script holds a small userdata with an object's
 * slot and generation instead of a pointer, and Check looks the object up again on each use. The
 * kind of a wrapper is its metatable, built by EnsureRegistered the first time something is
 * pushed. Its __index and __newindex functions compare the key as text, read and check the
 * arguments, change the game inside Guarded, and push results afterwards. Points carry their own
 * numbers and the quaternion API carries no state, so neither resolves an object. Deletions asked
 * for by scripts are queued by RequestDelete and sent out later by FlushDeletes.
 */
#include "mods/api/ScriptObjects.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "blocks/mods/SimpleModBlock.h"
#include "blocks/sign/Sign.h"
#include "blocks/switches/Switcher.h"
#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/Point.h"
#include "core/EventBus.h"
#include "core/Root.h"
#include "core/events/ModBlockDeletedEventArgs.h"
#include "core/Decoration.h"
#include "core/paint/Paintable.h"
#include "core/paint/StandardPainter.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "player/PaintTool.h"
#include "player/character/FirstPersonController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "mods/api/LuaValues.h"

using namespace LuaValues;

namespace {

// A wrapper's userdata: plain data, so nothing is left undestroyed when Lua frees it.
struct Handle {
    // Slot and generation together name one object, so a slot that has since been given to another
    // object does not match an old handle. Both stay 0 in wrappers that stand for no object.
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    int x = 0, y = 0, z = 0;  // PointAPI
};

// These strings are both the registry keys of the metatables and the source of the names in error
// messages. Messages use `meta + 3` to skip the "bm." prefix, so a new kind needs a prefix of
// exactly three characters.
constexpr const char* kRoot = "bm.RootAPI";
constexpr const char* kBlock = "bm.BlockAPI";
constexpr const char* kPoint = "bm.PointAPI";
constexpr const char* kMultiBlock = "bm.MultiBlockAPI";
constexpr const char* kModBlock = "bm.ModBlockAPI";
constexpr const char* kSwitch = "bm.SwitchAPI";
constexpr const char* kSign = "bm.SignAPI";
constexpr const char* kTransform = "bm.TransformAPI";
constexpr const char* kQuaternion = "bm.QuaternionAPI";
constexpr const char* kRigidbody = "bm.RigidbodyAPI";
constexpr const char* kPlayer = "bm.PlayerAPI";

// Leaves the new userdata on top of the stack. The returned pointer is memory owned by Lua, so it
// may be used only while the userdata stays reachable. The metatable has to be registered already,
// which is why the public Push functions call EnsureRegistered first.
Handle* NewHandle(lua_State* L, const char* meta, const Object* obj) {
    auto* h = static_cast<Handle*>(lua_newuserdata(L, sizeof(Handle)));
    *h = Handle{};
    if (obj) {
        h->slot = obj->refSlot();
        h->generation = obj->refGeneration();
    }
    luaL_setmetatable(L, meta);
    return h;
}

// The object behind argument `index` of kind `meta`; errors for another kind or a destroyed one.
template <class T>
T* Check(lua_State* L, int index, const char* meta) {
    // luaL_testudata returns null where luaL_checkudata would raise, which leaves room for a
    // message that mentions the likeliest slip: `block.Method()` passes no self at all.
    auto* h = static_cast<Handle*>(luaL_testudata(L, index, meta));
    if (!h) {
        luaL_error(L, "%s expected (a method is called with ':', not '.')", meta + 3);
        return nullptr;
    }
    // Resolving on each call is what lets a script keep a wrapper for longer than its object
    // lives. The cast also turns a resolved object of another class into null, so both cases end
    // in the error below.
    T* obj = dynamic_cast<T*>(detail::ResolveObject(h->slot, h->generation));
    // luaL_error does not return, so callers can use the result without a null test.
    if (!obj) luaL_error(L, "%s: its object no longer exists", meta + 3);
    return obj;
}

// Looks `key` up in the metatable's methods; true (value pushed) when found.
bool PushMethod(lua_State* L, int self, const char* key) {
    lua_getmetatable(L, self);
    // Register creates "methods" even for kinds without any, so the next lookup indexes a table
    // and not nil.
    lua_getfield(L, -1, "methods");
    lua_getfield(L, -1, key);
    if (!lua_isnil(L, -1)) {
        // The stack holds metatable, methods, value. The value replaces the metatable three places
        // down, then the pop drops the methods table, leaving just the value.
        lua_replace(L, -3);
        lua_pop(L, 1);
        return true;
    }
    // Drops metatable, methods and nil, so on a miss the stack is as the caller left it and the
    // property tests can push their own result.
    lua_pop(L, 3);
    return false;
}

// Calling this again for a known kind changes nothing: luaL_newmetatable then pushes the existing
// table and returns 0, and that table is popped.
void Register(lua_State* L, const char* meta, lua_CFunction index, const luaL_Reg* methods) {
    if (!luaL_newmetatable(L, meta)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushcfunction(L, index);
    lua_setfield(L, -2, "__index");
    // By default a kind is read only. Kinds with writable members have this entry replaced in
    // EnsureRegistered after they are registered.
    lua_pushcfunction(L, [](lua_State* L) -> int {
        return luaL_error(L, "member '%s' cannot be written", luaL_checkstring(L, 2));
    });
    lua_setfield(L, -2, "__newindex");
    // With __metatable set, getmetatable in a script gives this name and setmetatable raises an
    // error, so scripts cannot reach the real metatable or its methods table that way.
    lua_pushstring(L, meta + 3);
    lua_setfield(L, -2, "__metatable");
    lua_newtable(L);
    if (methods) luaL_setfuncs(L, methods, 0);
    lua_setfield(L, -2, "methods");
    lua_pop(L, 1);
}

bool Is(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

void PushTransform(lua_State* L, Transform* t) {
    if (!t) {
        lua_pushnil(L);
        return;
    }
    NewHandle(L, kTransform, t);
}

// Directions shared by RootAPI and TransformAPI; true when `key` was one.
bool PushDirection(lua_State* L, const Transform& t, const char* key) {
    // Pushes one value when the key is a direction and nothing otherwise. Callers place it last in
    // their chain and push nil themselves when it returns false.
    if (Is(key, "Up")) PushVector3(L, t.up());
    else if (Is(key, "Down")) PushVector3(L, -t.up());
    else if (Is(key, "Forward")) PushVector3(L, t.forward());
    else if (Is(key, "Back")) PushVector3(L, -t.forward());
    else if (Is(key, "Right")) PushVector3(L, t.right());
    else if (Is(key, "Left")) PushVector3(L, -t.right());
    else return false;
    return true;
}

void PushGuidText(lua_State* L, const SerializableGuid& guid) {
    // The text is built in the sandbox's scratch string and not in a local std::string, because
    // the push that follows can raise a Lua error and a local's destructor might then be skipped.
    // ToString runs inside the guard so that an exception from it becomes a Lua error.
    Guarded(L, [&] { LuaSandbox::Of(L)->scratch = guid.ToString(); });
    PushScratch(L);
}

void PushRigidbody(lua_State* L, Rigidbody* body) {
    if (!body) {
        lua_pushnil(L);
        return;
    }
    NewHandle(L, kRigidbody, body);
}

// --- RigidbodyAPI: a Root's physics body.

int RigidbodyIndex(lua_State* L) {
    Rigidbody* b = Check<Rigidbody>(L, 1, kRigidbody);
    const char* key = luaL_checkstring(L, 2);
    // Methods are looked up before properties, so a method would hide a property of the same name.
    if (PushMethod(L, 1, key)) return 1;
    if (Is(key, "IsKinematic")) lua_pushboolean(L, b->isKinematic());
    else if (Is(key, "Mass")) lua_pushnumber(L, b->mass());
    else if (Is(key, "WorldCenterOfMass")) PushVector3(L, b->worldCenterOfMass());
    else if (Is(key, "LocalCenterOfMass")) PushVector3(L, b->centerOfMass());
    else if (Is(key, "Velocity")) PushVector3(L, b->velocity());
    else if (Is(key, "UseGravity")) lua_pushboolean(L, b->useGravity());
    else if (Is(key, "Position")) PushVector3(L, b->position());
    else if (Is(key, "Rotation")) PushQuaternion(L, b->rotation());
    else lua_pushnil(L);
    return 1;
}

int RigidbodyNewIndex(lua_State* L) {
    Rigidbody* b = Check<Rigidbody>(L, 1, kRigidbody);
    const char* key = luaL_checkstring(L, 2);
    if (Is(key, "IsKinematic") || Is(key, "UseGravity")) {
        // Any Lua value is accepted and judged by Lua's rules: nil and false switch the property
        // off, and everything else switches it on, including the number 0.
        luaL_checkany(L, 3);
        const bool v = lua_toboolean(L, 3) != 0;
        Guarded(L, [&] { Is(key, "IsKinematic") ? b->SetIsKinematic(v) : b->SetUseGravity(v); });
    } else if (Is(key, "Velocity") || Is(key, "Position")) {
        // The value is read before Guarded starts, so a malformed table raises its Lua error from
        // here and not from inside the guarded C++ call. The other setters keep the same order.
        const Vector3 v = CheckVector3(L, 3);
        Guarded(L, [&] { Is(key, "Velocity") ? b->SetVelocity(v) : b->SetPosition(v); });
    } else if (Is(key, "Rotation")) {
        const Quaternion q = CheckQuaternion(L, 3);
        Guarded(L, [&] { b->SetRotation(q); });
    } else {
        return luaL_error(L, "RigidbodyAPI member '%s' cannot be written", key);
    }
    return 0;
}

int RbAddForceAtPosition(lua_State* L) {
    Rigidbody* b = Check<Rigidbody>(L, 1, kRigidbody);
    const Vector3 force = CheckVector3(L, 2), at = CheckVector3(L, 3);
    Guarded(L, [&] { b->AddForceAtPosition(force, at); });
    return 0;
}

int RbAddTorque(lua_State* L) {
    Rigidbody* b = Check<Rigidbody>(L, 1, kRigidbody);
    const Vector3 torque = CheckVector3(L, 2);
    Guarded(L, [&] { b->AddTorque(torque); });
    return 0;
}

int RbRotateAround(lua_State* L) {
    Rigidbody* b = Check<Rigidbody>(L, 1, kRigidbody);
    const Vector3 point = CheckVector3(L, 2), axis = CheckVector3(L, 3);
    const float angle = CheckFloat(L, 4);
    // Turns the body's transform about the point, unlike the force methods, which go through the
    // body itself.
    Guarded(L, [&] { b->transform()->RotateAround(point, axis, angle); });
    return 0;
}

int RbAddExplosionForce(lua_State* L) {
    Rigidbody* b = Check<Rigidbody>(L, 1, kRigidbody);
    const float force = CheckFloat(L, 2);
    const Vector3 at = CheckVector3(L, 3);
    const float radius = CheckFloat(L, 4);
    // Both trailing arguments may be nil or left out. A script that wants a mode but no upwards
    // value passes nil in fifth place.
    const float upwards = lua_isnoneornil(L, 5) ? 0.0f : CheckFloat(L, 5);
    const int mode = lua_isnoneornil(L, 6) ? 0 : CheckInt(L, 6);
    // Numbers such as 3 and 4 are refused here, so the final branch of the conversion below is
    // reached by 0 alone.
    if (mode != 0 && mode != 1 && mode != 2 && mode != 5) return luaL_argerror(L, 6, "force mode is 0, 1, 2 or 5");
    // Scripts number the modes 0 force, 1 impulse, 2 velocity change, 5 acceleration.
    const ForceMode forceMode = mode == 1   ? ForceMode::Impulse
                                : mode == 2 ? ForceMode::VelocityChange
                                : mode == 5 ? ForceMode::Acceleration
                                            : ForceMode::Force;
    Guarded(L, [&] { b->AddExplosionForce(force, at, radius, upwards, forceMode); });
    return 0;
}

const luaL_Reg kRigidbodyMethods[] = {
    {"AddForceAtPosition", RbAddForceAtPosition},
    {"AddTorque", RbAddTorque},
    {"RotateAround", RbRotateAround},
    {"AddExplosionForce", RbAddExplosionForce},
    {nullptr, nullptr},
};

// --- PlayerAPI: the local player's transform, fixed when the script was loaded, and the camera.

int PlayerIndex(lua_State* L) {
    // A player wrapper resolves to a Transform, the same class as a TransformAPI wrapper. Only the
    // metatable differs, and it is what makes Position and Rotation writable here.
    Transform* t = Check<Transform>(L, 1, kPlayer);
    const char* key = luaL_checkstring(L, 2);
    if (Is(key, "Position")) {
        PushVector3(L, t->position());
    } else if (Is(key, "Rotation")) {
        PushQuaternion(L, t->rotation());
    } else if (Is(key, "IsCrouched")) {
        // A player object without this component reads as not crouched instead of raising an
        // error.
        const auto* fps = t->GetComponent<FirstPersonController>();
        lua_pushboolean(L, fps && fps->isCrouched());
    } else if (Is(key, "CameraPosition") || Is(key, "CameraRotation") || Is(key, "CameraDirection")) {
        // The main camera is asked for on each read. While there is none, the three camera members
        // read as nil, so scripts should test them before use.
        const Camera* camera = Camera::main();
        if (!camera) {
            lua_pushnil(L);
        } else if (Is(key, "CameraPosition")) {
            PushVector3(L, camera->transform()->position());
        } else if (Is(key, "CameraRotation")) {
            PushQuaternion(L, camera->transform()->rotation());
        } else {
            PushVector3(L, camera->transform()->forward());
        }
    } else if (Is(key, "PlayerTransform")) {
        // Raises an error where an unknown key gives nil, so a script that uses this name is told
        // why at once.
        return luaL_error(L, "PlayerAPI.PlayerTransform cannot be handed to a script");
    } else {
        lua_pushnil(L);
    }
    return 1;
}

int PlayerNewIndex(lua_State* L) {
    Transform* t = Check<Transform>(L, 1, kPlayer);
    const char* key = luaL_checkstring(L, 2);
    if (Is(key, "Position")) {
        const Vector3 v = CheckVector3(L, 3);
        Guarded(L, [&] { t->SetPosition(v); });
    } else if (Is(key, "Rotation")) {
        const Quaternion q = CheckQuaternion(L, 3);
        Guarded(L, [&] { t->SetRotation(q); });
    } else {
        return luaL_error(L, "PlayerAPI member '%s' cannot be written", key);
    }
    return 0;
}

// --- PointAPI: a copy of three integers.

int PointIndex(lua_State* L) {
    // A point is its own data, so there is nothing to resolve and no "no longer exists" error.
    // Writing X, Y or Z changes this copy; the block it was read from does not move.
    auto* h = static_cast<Handle*>(luaL_checkudata(L, 1, kPoint));
    const char* key = luaL_checkstring(L, 2);
    if (PushMethod(L, 1, key)) return 1;
    if (Is(key, "X")) lua_pushinteger(L, h->x);
    else if (Is(key, "Y")) lua_pushinteger(L, h->y);
    else if (Is(key, "Z")) lua_pushinteger(L, h->z);
    else lua_pushnil(L);
    return 1;
}

int PointNewIndex(lua_State* L) {
    auto* h = static_cast<Handle*>(luaL_checkudata(L, 1, kPoint));
    const char* key = luaL_checkstring(L, 2);
    // The value is checked before the key, so assigning text to an unknown member complains about
    // the number first.
    const int v = CheckInt(L, 3);
    if (Is(key, "X")) h->x = v;
    else if (Is(key, "Y")) h->y = v;
    else if (Is(key, "Z")) h->z = v;
    else return luaL_error(L, "PointAPI member '%s' cannot be written", key);
    return 0;
}

int PointToString(lua_State* L) {
    // Serves both `p:ToString()` and Lua's tostring(p), so the two agree. A point of 1, -2, 3
    // gives "1:-2:3".
    auto* h = static_cast<Handle*>(luaL_testudata(L, 1, kPoint));
    if (!h) return luaL_error(L, "PointAPI expected (a method is called with ':', not '.')");
    lua_pushfstring(L, "%d:%d:%d", h->x, h->y, h->z);
    return 1;
}

// --- RootAPI

int RootGetBlock(lua_State* L) {
    Root* root = Check<Root>(L, 1, kRoot);
    Point p;
    // The cell can be given as one table {x, y, z} or as three separate numbers. Both forms round
    // and limit the same way.
    if (lua_istable(L, 2)) {
        const Vector3 v = CheckVector3(L, 2);
        // The limit keeps each coordinate inside the range of int, about 2.1e9, since converting a
        // larger float to int is undefined behaviour in C++.
        if (std::fabs(v.x) > 1e9f || std::fabs(v.y) > 1e9f || std::fabs(v.z) > 1e9f) luaL_argerror(L, 2, "out of range");
        // Floor and not a plain cast, because a cast rounds towards zero: -0.5 belongs to cell -1,
        // but int(-0.5) is 0, which would merge the cells on either side of the origin.
        p = Point{int(std::floor(v.x)), int(std::floor(v.y)), int(std::floor(v.z))};
    } else {
        // Numbers are taken down to the integer at or below, like a position.
        double c[3];
        for (int i = 0; i < 3; ++i) {
            c[i] = std::floor(CheckFinite(L, 2 + i));
            if (std::fabs(c[i]) > 1e9) luaL_argerror(L, 2 + i, "out of range");
        }
        p = Point{int(c[0]), int(c[1]), int(c[2])};
    }
    // An empty cell comes back to the script as nil, because PushBlock turns a null block into
    // nil.
    ScriptObjects::PushBlock(L, root->GetMatrix().Get(p));
    return 1;
}

const luaL_Reg kRootMethods[] = {{"GetBlock", RootGetBlock}, {nullptr, nullptr}};

int RootIndex(lua_State* L) {
    Root* root = Check<Root>(L, 1, kRoot);
    const char* key = luaL_checkstring(L, 2);
    if (PushMethod(L, 1, key)) return 1;
    if (Is(key, "GUID")) PushGuidText(L, root->GUID);
    else if (Is(key, "Transform")) PushTransform(L, root->transform());
    else if (Is(key, "Rigidbody")) PushRigidbody(L, root->Rigidbody.get());
    else if (!PushDirection(L, *root->transform(), key)) lua_pushnil(L);
    return 1;
}

// --- BlockAPI

Block* Neighbour(const Block& b, const char* key) {
    // Finds the adjacent cell in the block's own sense of up, right and forward, so the result
    // follows the block's rotation. Gives null for any other key, and BlockIndex relies on that.
    const Transform& t = *b.transform();
    Vector3 d;
    if (Is(key, "UpBlock")) d = t.up();
    else if (Is(key, "DownBlock")) d = -t.up();
    else if (Is(key, "RightBlock")) d = t.right();
    else if (Is(key, "LeftBlock")) d = -t.right();
    else if (Is(key, "ForwardBlock")) d = t.forward();
    else if (Is(key, "BackBlock")) d = -t.forward();
    else return nullptr;
    Root* root = b.Root.get();
    if (!root) return nullptr;
    // The direction is a world vector, while cells are counted along the root's axes, so it is
    // first turned into the root's space. Rounding then absorbs small rotation errors: for a block
    // whose up lies along the root's x axis, (0.9999, 0.0001, 0) becomes the step (1, 0, 0), where
    // a cast would give no step at all.
    const Vector3 local = root->transform()->InverseTransformDirection(d);
    const Point p{b.PointInRoot.X + int(std::lround(local.x)), b.PointInRoot.Y + int(std::lround(local.y)),
                  b.PointInRoot.Z + int(std::lround(local.z))};
    return root->GetMatrix().Get(p);
}

int BlockIndex(lua_State* L) {
    Block* b = Check<Block>(L, 1, kBlock);
    const char* key = luaL_checkstring(L, 2);
    if (PushMethod(L, 1, key)) return 1;
    // "MultiBlock" must be tested before the last branch, which takes any key containing "Block"
    // as a neighbour and would answer it with nil. An unknown key such as "FooBlock" does reach
    // Neighbour and reads as nil.
    if (Is(key, "PointInRoot")) ScriptObjects::PushPoint(L, b->PointInRoot);
    else if (Is(key, "MultiBlock")) ScriptObjects::PushMultiBlock(L, b->MultiBlock.get());
    else if (Is(key, "Type")) {
        const MultiBlock* item = b->MultiBlock.get();
        if (item) lua_pushstring(L, std::string(ItemTypeName(item->ItemType)).c_str());
        else lua_pushnil(L);
    } else if (Is(key, "Position")) PushVector3(L, b->transform()->position());
    else if (Is(key, "Transform")) PushTransform(L, b->transform());
    else if (Is(key, "Root")) ScriptObjects::PushRoot(L, b->Root.get());
    else if (std::strstr(key, "Block")) ScriptObjects::PushBlock(L, Neighbour(*b, key));
    else lua_pushnil(L);
    return 1;
}

// --- MultiBlockAPI, ModBlockAPI, SwitchAPI, SignAPI

// Pushes the wrapper kept under `field` in the userdata at `self` (its user value table), making it
// with `make` on first use; `make` pushes one value (nil is not kept).
template <class Make>
void PushKept(lua_State* L, int self, const char* field, Make&& make) {
    // Keeping the wrapper makes repeated reads give the same userdata, so `item.Sign == item.Sign`
    // holds and no new one is allocated each time. The cache belongs to this one wrapper, not to
    // the item. `self` has to be an absolute index, since the pushes below would shift a relative
    // one.
    lua_getuservalue(L, self);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        // lua_setuservalue pops what it stores, so a second reference is pushed to keep the table
        // on the stack.
        lua_pushvalue(L, -1);
        lua_setuservalue(L, self);
    }
    lua_getfield(L, -1, field);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        make();
        // A nil is returned but not stored, so the next read runs `make` again and can find a
        // component that was added in the meantime.
        if (!lua_isnil(L, -1)) {
            lua_pushvalue(L, -1);
            // The stack is now table, value, copy, which puts the table at -3. This only works if
            // `make` pushed exactly one value.
            lua_setfield(L, -3, field);
        }
    }
    // Takes the cache table out from under the result, so one value is left for the caller.
    lua_remove(L, -2);
}

// Tells which component carries an item's colour: a StandardPainter, a Paintable, or none.
enum class PaintKind { None, Standard, Part };

// Reading the colour, painting and IsPaintable all depend on this one list. A type that is not
// listed falls to None: it reads as black, ignores paint and reports itself as not paintable.
PaintKind PaintKindOf(ItemType type) {
    using T = ItemType;
    switch (type) {
    case T::GlassBlock: case T::GlassCab1: case T::GlassCab2: case T::GlassCab3:
        return PaintKind::Standard;
    case T::WheelMilitary: case T::Engine: case T::DriverSeat: case T::Switch: case T::PushButton:
    case T::Corner: case T::Cube: case T::Edge: case T::Inner: case T::WheelPlane: case T::SciFiCab:
    case T::VK1_A_Jet: case T::Suspension: case T::SuspensionSecondBase: case T::FlashLights:
    case T::SpeechBlock: case T::HoverEngine: case T::HeadLamp: case T::PassengerSeat: case T::MonsterWheel:
    case T::Shield:
        return PaintKind::Part;
    default:
        return PaintKind::None;
    }
}

StandardPainter* StandardPainterOf(MultiBlock& item) {
    // The item's own list is tried first, passing over references that are empty. The search
    // through the children is the fallback and can still return null.
    for (const auto& p : item.StandardPainters)
        if (StandardPainter* painter = p.get()) return painter;
    return item.GetComponentInChildren<StandardPainter>(true);
}

// The item's own paintable part: not a bearing's face, not a decoration.
Paintable* PaintablePartOf(MultiBlock& item) {
    for (const auto& p : item.Paintables)
        if (Paintable* part = p.get(); part && !part->Bearing && !part->Decoration) return part;
    for (Paintable* part : item.GetComponentsInChildren<Paintable>(true))
        if (!part->Bearing && !part->Decoration) return part;
    return nullptr;
}

// The colour of the first renderer's material, or `fallback` when there is none.
Color FirstMaterialColor(const std::vector<Ref<Renderer>>& renderers, const char* name, const Color& fallback) {
    // Stops at the first renderer that still exists and has a material. Later renderers are not
    // compared, so an item with several colours reports just that one.
    for (const auto& r : renderers)
        if (const Renderer* renderer = r.get())
            if (const auto material = renderer->sharedMaterial()) return material->GetColor(name);
    return fallback;
}

Color ItemColor(MultiBlock& item) {
    switch (PaintKindOf(item.ItemType)) {
    case PaintKind::Standard:
        // The colour comes from the material where possible, with the component's stored colour as
        // the fallback. The two kinds read different material properties, so the names must stay
        // matched to their branch.
        if (StandardPainter* painter = StandardPainterOf(item))
            return FirstMaterialColor(painter->Renderers, "_Color", painter->Color);
        break;
    case PaintKind::Part:
        if (Paintable* part = PaintablePartOf(item))
            return FirstMaterialColor(part->Renderers, "_SecondaryColor", part->Color);
        break;
    case PaintKind::None:
        break;
    }
    // Reached by types that cannot be painted and also by listed types whose component was not
    // found. Black is therefore not proof of black paint.
    return Color::black;
}

// As the paint tool paints: the colour, the item's hash cleared, the paint announced.
void PaintItem(MultiBlock& item, const Color& color) {
    // An item that cannot be painted, or whose component is missing, is left as it is without an
    // error, so a script can paint every block it meets.
    switch (PaintKindOf(item.ItemType)) {
    case PaintKind::Standard:
        if (StandardPainter* painter = StandardPainterOf(item)) PaintTool::PaintStandard(*painter, color);
        break;
    case PaintKind::Part:
        if (Paintable* part = PaintablePartOf(item)) PaintTool::PaintPaintable(*part, color);
        break;
    case PaintKind::None:
        break;
    }
}

int MultiBlockGetColor(lua_State* L) {
    MultiBlock* item = Check<MultiBlock>(L, 1, kMultiBlock);
    // Declared outside the lambda so the result can leave the guard. The search for components
    // runs inside it, and the push, which may raise a Lua error, waits until it is over.
    Color c = Color::black;
    Guarded(L, [&] { c = ItemColor(*item); });
    PushColor(L, c);
    return 1;
}

int MultiBlockPaint(lua_State* L) {
    MultiBlock* item = Check<MultiBlock>(L, 1, kMultiBlock);
    const Color color = CheckColor(L, 2);
    Guarded(L, [&] { PaintItem(*item, color); });
    return 0;
}

// The host's own accessors: what they give is no script value.
int MultiBlockHostOnly(lua_State* L) {
    // Checked first so that a call with '.' still gets the usual hint about ':' and not the
    // message below.
    Check<MultiBlock>(L, 1, kMultiBlock);
    return luaL_error(L, "MultiBlockAPI: this method's result cannot be given to a script");
}

int MultiBlockIndex(lua_State* L) {
    MultiBlock* item = Check<MultiBlock>(L, 1, kMultiBlock);
    const char* key = luaL_checkstring(L, 2);
    if (PushMethod(L, 1, key)) return 1;
    if (Is(key, "Blocks")) {
        lua_createtable(L, int(item->Blocks.size()), 0);
        // Counts the blocks that still exist, apart from the loop index, so the table has no gaps.
        // With a vanished block between A and C, the script gets A at 1 and C at 2, and `#` gives
        // 2.
        int n = 0;
        for (size_t i = 0; i < item->Blocks.size(); ++i) {
            if (Block* b = item->Blocks[i].get()) {
                ScriptObjects::PushBlock(L, b);
                lua_rawseti(L, -2, ++n);
            }
        }
    } else if (Is(key, "Type")) {
        lua_pushstring(L, std::string(ItemTypeName(item->ItemType)).c_str());
    } else if (Is(key, "GUID")) {
        PushGuidText(L, item->GUID);
    } else if (Is(key, "Position")) {
        PushVector3(L, item->transform()->position());
    } else if (Is(key, "Transform")) {
        PushKept(L, 1, "Transform", [&] { PushTransform(L, item->transform()); });
    } else if (Is(key, "Root")) {
        // Unlike Transform, this wrapper is made anew on each read. No metatable here defines
        // __eq, so two reads of Root compare as different even though they name the same object.
        ScriptObjects::PushRoot(L, item->Root.get());
    } else if (Is(key, "Rigidbody")) {
        Root* root = item->Root.get();
        PushRigidbody(L, root ? root->Rigidbody.get() : nullptr);
    } else if (Is(key, "IsPaintable")) {
        lua_pushboolean(L, PaintKindOf(item->ItemType) != PaintKind::None);
    } else if (Is(key, "ModBlock")) {
        PushKept(L, 1, "ModBlock", [&] {
            // The type is tested before the component is looked up, so items that are not mod
            // blocks read as nil without a search.
            SimpleModBlock* m = IsModKind(item->ItemType) ? item->GetComponent<SimpleModBlock>() : nullptr;
            if (m) NewHandle(L, kModBlock, m);
            else lua_pushnil(L);
        });
    } else if (Is(key, "Switch")) {
        PushKept(L, 1, "Switch", [&] {
            // Tied to ItemType::Switch alone: other items, a PushButton among them, read as nil
            // here.
            Switcher* s = item->ItemType == ItemType::Switch ? item->GetComponentInChildren<Switcher>(true) : nullptr;
            if (s) NewHandle(L, kSwitch, s);
            else lua_pushnil(L);
        });
    } else if (Is(key, "Sign")) {
        PushKept(L, 1, "Sign", [&] {
            Sign* s = item->ItemType == ItemType::Sign ? item->GetComponentInChildren<Sign>(true) : nullptr;
            if (s) NewHandle(L, kSign, s);
            else lua_pushnil(L);
        });
    } else {
        lua_pushnil(L);
    }
    return 1;
}

// Asks the build controller to delete the item in its first cell (it logs when the cell is empty).
int MultiBlockDestroy(lua_State* L) {
    MultiBlock* item = Check<MultiBlock>(L, 1, kMultiBlock);
    // Only queues the request, so the item still exists when Destroy returns and the rest of the
    // script can go on using its wrappers.
    Guarded(L, [&] { ScriptObjects::RequestDelete(*item); });
    return 0;
}

const luaL_Reg kMultiBlockMethods[] = {
    {"Destroy", MultiBlockDestroy},
    {"GetColor", MultiBlockGetColor},
    {"Paint", MultiBlockPaint},
    {"GetMultiBlock", MultiBlockHostOnly},
    {"GetSimpleModBlock", MultiBlockHostOnly},
    {nullptr, nullptr},
};

int ModBlockSend(lua_State* L) {
    SimpleModBlock* m = Check<SimpleModBlock>(L, 1, kModBlock);
    // Taking the length along keeps zero bytes inside the text, which a plain C string would cut
    // off. Sign text is handled the same way.
    std::size_t len = 0;
    const char* text = luaL_checklstring(L, 2, &len);
    Ref<SimpleModBlock> target(m);
    Guarded(L, [&] {
        if (SimpleModBlock* b = target.get()) b->Send(std::string(text, len));
    });
    return 0;
}

const luaL_Reg kModBlockMethods[] = {{"Send", ModBlockSend}, {nullptr, nullptr}};

int ModBlockIndex(lua_State* L) {
    SimpleModBlock* m = Check<SimpleModBlock>(L, 1, kModBlock);
    const char* key = luaL_checkstring(L, 2);
    if (PushMethod(L, 1, key)) return 1;
    if (Is(key, "Name") || Is(key, "UUID")) {
        // Copied into the shared scratch string under the guard and pushed right after.
        // PushScratch empties it again, so nothing else may use scratch between these two lines.
        Guarded(L, [&] { LuaSandbox::Of(L)->scratch = Is(key, "Name") ? m->ModName : m->UUID; });
        PushScratch(L);
    } else {
        lua_pushnil(L);
    }
    return 1;
}

int SwitchIndex(lua_State* L) {
    Switcher* s = Check<Switcher>(L, 1, kSwitch);
    const char* key = luaL_checkstring(L, 2);
    if (Is(key, "IsOn")) lua_pushboolean(L, s->IsOn());
    else lua_pushnil(L);
    return 1;
}

int SwitchNewIndex(lua_State* L) {
    Switcher* s = Check<Switcher>(L, 1, kSwitch);
    const char* key = luaL_checkstring(L, 2);
    if (!Is(key, "IsOn")) return luaL_error(L, "SwitchAPI member '%s' cannot be written", key);
    luaL_checkany(L, 3);
    const bool on = lua_toboolean(L, 3) != 0;
    Guarded(L, [&] { s->SetIsOn(on); });
    return 0;
}

int SignIndex(lua_State* L) {
    Sign* s = Check<Sign>(L, 1, kSign);
    const char* key = luaL_checkstring(L, 2);
    if (Is(key, "Text")) lua_pushlstring(L, s->Text.data(), s->Text.size());
    else if (Is(key, "TextColor")) PushColor(L, s->TextColor);
    else if (Is(key, "BackgroundColor")) PushColor(L, s->BackgroundColor);
    else lua_pushnil(L);
    return 1;
}

// Every write shows text and both colours again and clears the item's hash.
int SignNewIndex(lua_State* L) {
    Sign* s = Check<Sign>(L, 1, kSign);
    const char* key = luaL_checkstring(L, 2);
    if (Is(key, "Text")) {
        std::size_t len = 0;
        const char* text = luaL_checklstring(L, 3, &len);
        // SignAPI is a short-lived helper around the sign, made for this one call inside the
        // guard.
        Guarded(L, [&] { SignAPI(*s).SetText(std::string(text, len)); });
    } else if (Is(key, "TextColor") || Is(key, "BackgroundColor")) {
        const Color c = CheckColor(L, 3);
        const bool text = Is(key, "TextColor");
        Guarded(L, [&] { text ? SignAPI(*s).SetTextColor(c) : SignAPI(*s).SetBackgroundColor(c); });
    } else {
        return luaL_error(L, "SignAPI member '%s' cannot be written", key);
    }
    return 0;
}

// --- TransformAPI (read only)

int TransformIndex(lua_State* L) {
    Transform* t = Check<Transform>(L, 1, kTransform);
    const char* key = luaL_checkstring(L, 2);
    if (Is(key, "Position")) PushVector3(L, t->position());
    else if (Is(key, "LocalPosition")) PushVector3(L, t->localPosition());
    else if (Is(key, "Rotation")) PushQuaternion(L, t->rotation());
    else if (Is(key, "LocalRotation")) PushQuaternion(L, t->localRotation());
    else if (!PushDirection(L, *t, key)) lua_pushnil(L);
    return 1;
}

// --- QuaternionAPI: stateless rotation functions, called as bm.Quaternion:Euler(...).

void CheckQuaternionSelf(lua_State* L) {
    // The functions need no state, but self is still checked. Without this,
    // `bm.Quaternion.Euler(90, 0, 0)` would take 90 as self and read the remaining numbers one
    // place off.
    if (!luaL_testudata(L, 1, kQuaternion))
        luaL_error(L, "QuaternionAPI expected (a method is called with ':', not '.')");
}

float Wrap360(float a) {
    // Brings an angle into 0 up to but not including 360. fmod keeps the sign, so 725 becomes 5
    // and -90 stays -90 until the next line makes it 270.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle such as -0.000001 plus 360 rounds to exactly 360 as a float, and this
    // turns it into 0.
    return a >= 360.0f ? 0.0f : a;
}

int QEuler(lua_State* L) {
    CheckQuaternionSelf(L);
    // C++ does not fix the order in which these arguments are read. That does no harm, as each
    // check leaves the stack as it found it; with two bad arguments, either may be the one
    // reported.
    PushQuaternion(L, Quaternion::Euler(CheckFloat(L, 2), CheckFloat(L, 3), CheckFloat(L, 4)));
    return 1;
}
int QToEulerAngles(lua_State* L) {
    CheckQuaternionSelf(L);
    const Vector3 e = CheckQuaternion(L, 2).eulerAngles();
    PushVector3(L, {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)});
    return 1;
}
int QLookRotation(lua_State* L) {
    CheckQuaternionSelf(L);
    const Vector3 f = CheckVector3(L, 2);
    // Without a third argument the world's up is used.
    const Vector3 up = lua_isnoneornil(L, 3) ? Vector3::up : CheckVector3(L, 3);
    PushQuaternion(L, Quaternion::LookRotation(f, up));
    return 1;
}
int QFromToRotation(lua_State* L) {
    CheckQuaternionSelf(L);
    PushQuaternion(L, Quaternion::FromToRotation(CheckVector3(L, 2), CheckVector3(L, 3)));
    return 1;
}
int QInverse(lua_State* L) {
    CheckQuaternionSelf(L);
    PushQuaternion(L, Quaternion::Inverse(CheckQuaternion(L, 2)));
    return 1;
}
int QMultiply(lua_State* L) {
    CheckQuaternionSelf(L);
    // The order matters, as multiplying rotations is not commutative: the script's first argument
    // is the left factor.
    PushQuaternion(L, CheckQuaternion(L, 2) * CheckQuaternion(L, 3));
    return 1;
}
int QMultiplyByVector(lua_State* L) {
    CheckQuaternionSelf(L);
    PushVector3(L, CheckQuaternion(L, 2) * CheckVector3(L, 3));
    return 1;
}
int QRotateTowards(lua_State* L) {
    CheckQuaternionSelf(L);
    PushQuaternion(L, Quaternion::RotateTowards(CheckQuaternion(L, 2), CheckQuaternion(L, 3), CheckFloat(L, 4)));
    return 1;
}
int QAngleAxis(lua_State* L) {
    CheckQuaternionSelf(L);
    // The angle comes before the axis here, while the rigidbody's RotateAround takes its angle
    // last.
    PushQuaternion(L, Quaternion::AngleAxis(CheckFloat(L, 2), CheckVector3(L, 3)));
    return 1;
}

const luaL_Reg kQuaternionMethods[] = {
    {"Euler", QEuler},
    {"ToEulerAngles", QToEulerAngles},
    {"LookRotation", QLookRotation},
    {"FromToRotation", QFromToRotation},
    {"Inverse", QInverse},
    {"Multiply", QMultiply},
    {"MultiplyByVector", QMultiplyByVector},
    {"RotateTowards", QRotateTowards},
    {"AngleAxis", QAngleAxis},
    {nullptr, nullptr},
};

int QuaternionIndex(lua_State* L) {
    luaL_checkudata(L, 1, kQuaternion);
    const char* key = luaL_checkstring(L, 2);
    if (PushMethod(L, 1, key)) return 1;
    lua_pushnil(L);
    return 1;
}

const luaL_Reg kPointMethods[] = {{"ToString", PointToString}, {nullptr, nullptr}};

void EnsureRegistered(lua_State* L) {
    // The presence of the root metatable stands for the whole set, so after the first push in a
    // Lua state this costs one registry lookup. A new kind has to be added below this test.
    lua_getfield(L, LUA_REGISTRYINDEX, kRoot);
    const bool done = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (done) return;
    Register(L, kRoot, RootIndex, kRootMethods);
    Register(L, kBlock, BlockIndex, nullptr);
    Register(L, kPoint, PointIndex, kPointMethods);
    // Replaces the rejecting __newindex that Register has just installed, so it must come after
    // that call. Switch, sign, player and rigidbody get the same treatment.
    luaL_getmetatable(L, kPoint);
    lua_pushcfunction(L, PointNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, PointToString);
    lua_setfield(L, -2, "__tostring");
    lua_pop(L, 1);
    Register(L, kMultiBlock, MultiBlockIndex, kMultiBlockMethods);
    Register(L, kModBlock, ModBlockIndex, kModBlockMethods);
    Register(L, kSwitch, SwitchIndex, nullptr);
    luaL_getmetatable(L, kSwitch);
    lua_pushcfunction(L, SwitchNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pop(L, 1);
    Register(L, kSign, SignIndex, nullptr);
    luaL_getmetatable(L, kSign);
    lua_pushcfunction(L, SignNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pop(L, 1);
    Register(L, kTransform, TransformIndex, nullptr);
    Register(L, kQuaternion, QuaternionIndex, kQuaternionMethods);
    Register(L, kRigidbody, RigidbodyIndex, kRigidbodyMethods);
    Register(L, kPlayer, PlayerIndex, nullptr);
    luaL_getmetatable(L, kPlayer);
    lua_pushcfunction(L, PlayerNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pop(L, 1);
    luaL_getmetatable(L, kRigidbody);
    lua_pushcfunction(L, RigidbodyNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pop(L, 1);
}

}  // namespace

namespace ScriptObjects {

namespace {
// Holds what a deletion needs after the script has ended. The root is kept as a Ref and not as a
// plain pointer, because it may be destroyed before the queue is flushed.
struct DeleteRequest {
    Ref<Root> root;
    Point point;
};
std::vector<DeleteRequest>& PendingDeletes() {
    // One queue serves all scripts, whichever Lua state the request came from.
    static std::vector<DeleteRequest> pending;
    return pending;
}
}  // namespace

void RequestDelete(MultiBlock& item) {
    const Block* first = item.Blocks.empty() ? nullptr : item.Blocks.front().get();
    // The cell is recorded now, so the request does not depend on the item itself still existing
    // later. Requests are not compared: two Destroy calls on one item queue two entries.
    PendingDeletes().push_back({Ref<Root>(item.Root.get()), first ? first->PointInRoot : Point{}});
}

void FlushDeletes() {
    // While any script is still running, the queue is left as it is, so objects do not vanish in
    // the middle of a script. A later call made outside scripts sends the requests.
    if (LuaSandbox::nesting() != 0 || PendingDeletes().empty()) return;
    std::vector<DeleteRequest> requests;
    // Swapping empties the shared queue before any event goes out. A handler that leads to another
    // Destroy then adds to the fresh queue, not to the vector being looped over, and that request
    // waits for the next flush.
    requests.swap(PendingDeletes());
    for (const DeleteRequest& r : requests) {
        ModBlockDeletedEventArgs args;
        args.Root = r.root.get();
        args.Point = r.point;
        EventBus::DispatchEvent("OnDeleteFromMod", args);
    }
}

void PushRoot(lua_State* L, Root* root) {
    EnsureRegistered(L);
    if (root) NewHandle(L, kRoot, root);
    else lua_pushnil(L);
}

void PushBlock(lua_State* L, Block* block) {
    EnsureRegistered(L);
    if (block) NewHandle(L, kBlock, block);
    else lua_pushnil(L);
}

void PushMultiBlock(lua_State* L, MultiBlock* item) {
    EnsureRegistered(L);
    if (item) NewHandle(L, kMultiBlock, item);
    else lua_pushnil(L);
}

void PushPoint(lua_State* L, const Point& p) {
    EnsureRegistered(L);
    // The null object leaves slot and generation at 0. Filling in the coordinates afterwards is
    // fine, because the userdata is on the stack and Lua does not move it.
    Handle* h = NewHandle(L, kPoint, nullptr);
    h->x = p.X;
    h->y = p.Y;
    h->z = p.Z;
}

void PushPlayer(lua_State* L, Transform* player) {
    EnsureRegistered(L);
    if (player) NewHandle(L, kPlayer, player);
    else lua_pushnil(L);
}

void PushQuaternionApi(lua_State* L) {
    EnsureRegistered(L);
    NewHandle(L, kQuaternion, nullptr);
}

Root* CheckRoot(lua_State* L, int index) {
    // A missing or nil argument means "no root" and gives null, which callers have to expect. A
    // wrapper of another kind, or of a root that is gone, raises an error instead.
    if (lua_isnoneornil(L, index)) return nullptr;
    EnsureRegistered(L);
    return Check<Root>(L, index, kRoot);
}

}  // namespace ScriptObjects
