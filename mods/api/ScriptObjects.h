#pragma once

struct lua_State;
class Block;
class MultiBlock;
class Root;
class Transform;
struct Point;

// The machine as scripts see it: RootAPI, BlockAPI, PointAPI, MultiBlockAPI, ModBlockAPI,
// SwitchAPI, TransformAPI, RigidbodyAPI, QuaternionAPI and PlayerAPI. Each wrapper holds a weak reference (slot and
// generation) to its object, so using one whose object was destroyed is a script error, as is a
// method called with "." instead of ":" or a write to a read-only member.
namespace ScriptObjects {
void PushRoot(lua_State* L, Root* root);          // nil for null
void PushBlock(lua_State* L, Block* block);       // nil for null
void PushMultiBlock(lua_State* L, MultiBlock* item);
void PushPoint(lua_State* L, const Point& p);
void PushQuaternionApi(lua_State* L);
void PushPlayer(lua_State* L, Transform* player);  // nil for null
// Queues "OnDeleteFromMod" for the item's first cell (the build controller deletes it). A delete can
// destroy a script host, so requests wait until no script call is running: FlushDeletes sends them.
void RequestDelete(MultiBlock& item);
void FlushDeletes();
// The Root of a RootAPI argument, or null for nil; a script error for anything else.
Root* CheckRoot(lua_State* L, int index);
}  // namespace ScriptObjects
