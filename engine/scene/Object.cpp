/*
 * Gives each object an instance id and a registry slot when it is constructed and frees the slot
 * when it is destroyed, which is what lets Ref handles notice a dead target. Freed slots are
 * reused under a new generation number. The free functions at the end sort out what kind of object
 * they were given and leave the actual destroying or moving to Lifecycle.
 */
#include "engine/scene/Object.h"

#include <unordered_set>

#include "engine/platform/Debug.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/detail/CloneRefLog.h"
#include "engine/scene/detail/Lifecycle.h"
#include "engine/scene/detail/World.h"

namespace {
int gNextInstanceId = 1;
// The vector is never deleted, so objects destroyed during program exit can still return their
// slots.
std::vector<std::uint32_t>& FreeSlots() {
    static auto* slots = new std::vector<std::uint32_t>();
    return *slots;
}
}  // namespace

namespace detail {

std::uint32_t AcquireSlot(Object* obj, std::uint32_t& generation) {
    std::vector<ObjectSlot>& slots = ObjectSlots();
    if (slots.empty()) slots.push_back({});  // slot 0: the null handle
    std::uint32_t slot;
    // The most recently freed slot is reused first; the table grows only when none is free.
    if (!FreeSlots().empty()) {
        slot = FreeSlots().back();
        FreeSlots().pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[slot].object = obj;
    generation = slots[slot].generation;
    // push_back may have moved the table, so the pointer and count are published again on each
    // call.
    gSlotTable = slots.data();
    gSlotCount = static_cast<std::uint32_t>(slots.size());
    return slot;
}

void ReleaseSlot(std::uint32_t slot) {
    ObjectSlot& s = ObjectSlots()[slot];
    s.object = nullptr;
    // The new generation makes old handles stale even after the slot is reused: a Ref with slot 5,
    // generation 3 no longer matches once the slot is at 4.
    if (++s.generation == 0) s.generation = 1;  // 0 is the null handle's generation
    FreeSlots().push_back(slot);
}

void NoteRefCopy(RefBase* ref) { gCloneRefLog->refs.insert(ref); }
// A temporary Ref that dies during the copy must leave the log, or the remapping would write
// through a dangling pointer. Both functions need gCloneRefLog set; RefBase checks it before
// calling.
void ForgetRef(RefBase* ref) { gCloneRefLog->refs.erase(ref); }

}  // namespace detail

Object::Object() : instanceId_(gNextInstanceId++) { slot_ = detail::AcquireSlot(this, generation_); }
Object::Object(std::string name) : Object() { name_ = std::move(name); }
Object::Object(const Object& other) : Object() { name_ = other.name_; }
Object::~Object() { detail::ReleaseSlot(slot_); }

void Destroy(Object* obj, float delay) {
    if (!obj) return;
    detail::Lifecycle::QueueDestroy(obj, delay);
}

void DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        detail::Lifecycle::DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        detail::Lifecycle::DestroyComponentNow(c);
    } else {
        Debug::LogWarning("DestroyImmediate: only GameObjects and Components are destroyed by the scene");
    }
}

void DontDestroyOnLoad(Object* obj) {
    // A null obj passes through both casts as null and ends in the warning below.
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (!go) {
        Debug::LogWarning("DontDestroyOnLoad: not a GameObject or Component");
        return;
    }
    detail::EnsureScenes();
    GameObject* root = go->transform()->root()->gameObject();
    if (root != go) Debug::LogWarning("DontDestroyOnLoad applies to root objects; moving the root of \"" + go->name() + "\"");
    auto& w = detail::W();
    if (root->scene().data() == w.dontDestroy) return;
    // Moving a prototype out of its hidden scene would turn the template into a live object.
    if (root->scene().data() == w.prototypes) {
        Debug::LogError("DontDestroyOnLoad: \"" + root->name() + "\" is a template prototype");
        return;
    }
    detail::Lifecycle::Move(root, nullptr, w.dontDestroy, true);
}
