/*
 * Turns changes of activity, parenting and lifetime into component hook calls. FlipActive settles
 * activeInHierarchy_ for a subtree without running hooks, then RefreshAll hands the affected
 * components to Refresh, which compares the wanted state with live_ and calls Awake, OnEnable or
 * OnDisable. A component that goes live unstarted waits in pendingStart until FlushStarts calls
 * Start and puts it on the lists RunDispatch walks. Delayed destroys wait in pendingDestroy for
 * ProcessDestroys. These queues and lists sit in the World from W(), and hooks can re-enter this
 * code, so flags are set before hooks run.
 */
#include "engine/scene/detail/Lifecycle.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/platform/Debug.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/detail/RoutineScheduler.h"
#include "engine/scene/detail/SceneData.h"
#include "engine/scene/detail/World.h"

namespace detail {
namespace {

// A hook that throws is logged; the frame goes on.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::string_view("unknown exception in a component hook"));
    }
}

// Indexed by DispatchKind (Fixed 0, Update 1, Late 2), so the order must match that enum and
// World::lists.
constexpr std::uint16_t kKindBit[3] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};

// A non-negative index means c is already on that list, so a repeated call adds no second entry.
// With only FixedUpdate and LateUpdate hooks, c joins lists 0 and 2 and index[1] stays negative.
void AddDispatch(Component* c, std::int32_t* index, std::uint16_t hooks) {
    World& w = W();
    for (int k = 0; k < 3; ++k) {
        if (!(hooks & kKindBit[k]) || index[k] >= 0) continue;
        index[k] = static_cast<std::int32_t>(w.lists[k].items.size());
        w.lists[k].items.push_back(c);
    }
}

// Slides the live entries down over the null ones in order and rewrites each index, so
// RemoveDispatch can still find its slot. [A, null, B, null, C] becomes [A, B, C] with indexes 0,
// 1, 2.
void Compact(DispatchList& list, int kind) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        list.items[out] = c;
        Lifecycle::SetDispatchIndex(c, kind, static_cast<std::int32_t>(out));
        ++out;
    }
    list.items.resize(out);
    list.holes = 0;
}

}  // namespace

void Lifecycle::SetDispatchIndex(Component* c, int kind, std::int32_t index) { c->dispatchIndex_[kind] = index; }

void Lifecycle::RemoveDispatch(Component* c) {
    World& w = W();
    for (int k = 0; k < 3; ++k) {
        std::int32_t& idx = c->dispatchIndex_[k];
        if (idx < 0) continue;
        auto& items = w.lists[k].items;
        // The slot is cleared only if it still holds c. Erasing it instead would shift later
        // components away from their stored indexes.
        if (static_cast<std::size_t>(idx) < items.size() && items[static_cast<std::size_t>(idx)] == c) {
            items[static_cast<std::size_t>(idx)] = nullptr;
            ++w.lists[k].holes;
        }
        idx = -1;
    }
}

// Acts only on a difference between wanted and current state, so calling it again with nothing
// changed runs no hook.
void Lifecycle::Refresh(Component* c) {
    if (c->isTransform_) return;
    Ref<Component> self(c);
    GameObject* go = c->gameObject_;
    bool active = go->activeInHierarchy_ && !c->destroying_;
    // Routines stop when the object is inactive or the component is being destroyed, but not when
    // only enabled_ is false.
    if (!active) {
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->routines_.empty()) b->StopAllCoroutines();
    }
    if (active && !c->awoken_) {
        // Set before the hook, so a Refresh from inside Awake cannot call Awake again. enabled_ is
        // not tested: a disabled component on an active object still awakes.
        c->awoken_ = true;
        Guarded([c] { c->Awake(); });
        // Awake may have deleted c or deactivated its object, so the handle is checked first and
        // the activity is worked out anew.
        if (!self) return;
        active = go->activeInHierarchy_ && !c->destroying_;
    }
    const bool want = active && c->enabled_ && c->awoken_;
    if (want && !c->live_) {
        // live_ changes before OnEnable, and likewise before OnDisable, so a nested Refresh sees
        // the change as already made.
        c->live_ = true;
        // A component enabled again after its Start goes straight back on the lists; one not yet
        // started must pass through FlushStarts first.
        if (c->started_) {
            AddDispatch(c, c->dispatchIndex_, c->hooks_);
        } else {
            W().pendingStart.push_back(self);
        }
        Guarded([c] { c->OnEnable(); });
    } else if (!want && c->live_) {
        c->live_ = false;
        RemoveDispatch(c);
        Guarded([c] { c->OnDisable(); });
    }
}

// Children are pushed in reverse so the first child is popped first. For A with children B and C,
// and D under B, the result is A, B, D, C.
void Lifecycle::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        out.push_back(g);
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
}

// All handles are gathered before the first hook runs, because a hook may free the raw GameObject
// pointers or change a components_ vector being walked.
void Lifecycle::RefreshAll(const std::vector<GameObject*>& objects) {
    std::vector<Ref<Component>> comps;
    for (GameObject* g : objects) {
        for (const auto& c : g->components_) {
            if (!c->isTransform_) comps.emplace_back(c.get());
        }
    }
    for (const Ref<Component>& r : comps) {
        if (Component* c = r.get()) Refresh(c);
    }
}

void Lifecycle::FlipActive(GameObject* go, std::vector<GameObject*>& changed) {
    // A root has no parent to ask, so its scene's live flag takes that place; this keeps objects
    // in the prototype store inactive.
    auto parentActive = [](GameObject* g) {
        Transform* p = g->transform_->parent_;
        return p ? p->gameObject_->activeInHierarchy_ : (g->scene_ && g->scene_->live);
    };
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        const bool v = g->activeSelf_ && !g->destroying_ && parentActive(g);
        // Children depend on this object's state and their own flags, so if it did not change the
        // walk need not go below it. Parents are written before their children are popped, which
        // parentActive relies on.
        if (v == g->activeInHierarchy_) continue;
        g->activeInHierarchy_ = v;
        changed.push_back(g);
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
}

void Lifecycle::UpdateActive(GameObject* go) {
    std::vector<GameObject*> changed;
    FlipActive(go, changed);
    RefreshAll(changed);
}

void Lifecycle::ActivateScene(SceneData* scene) {
    // Every flag first, so each Awake sees the whole scene active.
    std::vector<GameObject*> changed;
    for (const auto& root : scene->roots) FlipActive(root.get(), changed);
    RefreshAll(changed);
}

// Runs every OnDisable in the subtree before the first OnDestroy, then frees the tree. All objects
// and components are flagged before any hook, so a hook that destroys part of the same tree
// returns at once instead of starting a second teardown.
void Lifecycle::DestroyObjectNow(GameObject* go) {
    if (go->destroying_) return;
    Ref<GameObject> handle(go);
    std::vector<GameObject*> objects;
    CollectSubtree(go, objects);
    std::vector<Ref<Component>> comps;
    for (GameObject* g : objects) {
        g->destroying_ = true;
        g->activeInHierarchy_ = false;
        for (const auto& c : g->components_) {
            c->destroying_ = true;
            if (!c->isTransform_) comps.emplace_back(c.get());
        }
    }
    for (const Ref<Component>& r : comps) {
        if (Component* c = r.get()) Refresh(c);  // OnDisable, routines stop
    }
    for (const Ref<Component>& r : comps) {
        Component* c = r.get();
        // A component that never awoke gets no OnDestroy.
        if (c && c->awoken_) Guarded([c] { c->OnDestroy(); });
    }
    // The hooks may have led to go being freed; from here on the raw pointer is used only while
    // the handle resolves.
    if (!handle) return;
    // Objects parented under the dying tree by its hooks get their own hooks first.
    std::vector<GameObject*> after;
    CollectSubtree(go, after);
    std::vector<Ref<GameObject>> strays;
    for (GameObject* g : after) {
        if (!g->destroying_) strays.emplace_back(g);
    }
    for (const Ref<GameObject>& s : strays) {
        if (GameObject* g = s.get()) DestroyObjectNow(g);
    }
    if (!handle) return;
    // Taken out of its parent or scene first, so the owner's list no longer holds the object while
    // its destructor runs.
    std::unique_ptr<GameObject> owned = Detach(go);
    owned.reset();
}

// Flags c, lets Refresh run OnDisable and stop its routines, then calls OnDestroy and removes it
// from its object.
void Lifecycle::DestroyComponentNow(Component* c) {
    if (c->isTransform_) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject (\"" + c->name() + "\")");
        return;
    }
    if (c->destroying_) return;
    c->destroying_ = true;
    Ref<Component> self(c);
    Refresh(c);
    if (self && c->awoken_) Guarded([c] { c->OnDestroy(); });
    if (!self) return;
    GameObject* go = c->gameObject_;
    auto& comps = go->components_;
    // Looked up only after the hooks, since they may have added or removed components and moved
    // the position.
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    if (it != comps.end()) {
        // The pointer leaves the vector before the component is deleted, and the hook mask is
        // recomputed from those that remain.
        std::unique_ptr<Component> owned = std::move(*it);
        comps.erase(it);
        owned.reset();
        go->RecomputeHookMask();
    }
}

// Components that go live during a Start land in the emptied pendingStart and run in the next
// round. The cap of 1000 rounds ends a chain in which each Start creates another component; what
// is left stays queued for the next call.
void Lifecycle::FlushStarts() {
    World& w = W();
    for (int round = 0; round < 1000 && !w.pendingStart.empty(); ++round) {
        std::vector<Ref<Component>> batch;
        batch.swap(w.pendingStart);
        for (const Ref<Component>& r : batch) {
            Component* c = r.get();
            // A component switched off and on before its Start is queued twice; started_ makes the
            // second entry a no-op. One that is off now is skipped unstarted, and Refresh queues
            // it again when it goes live.
            if (!c || c->started_ || !c->live_) continue;
            c->started_ = true;
            Guarded([c] { c->Start(); });
            // Start may have destroyed or disabled c. If it toggled c off and on, Refresh has
            // already listed it and AddDispatch adds nothing.
            if (r && c->live_) AddDispatch(c, c->dispatchIndex_, c->hooks_);
        }
    }
}

namespace {

// One loop per hook, so the hook is chosen once per pass instead of once per component. By index: a
// hook may add components (appended past `n`) or destroy some (their slots become null).
template <void (Component::*Hook)()>
void RunHook(DispatchList& list) {
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        try {
            (c->*Hook)();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException(std::string_view("unknown exception in a component hook"));
        }
    }
}

}  // namespace

void Lifecycle::RunDispatch(DispatchKind kind) {
    const int k = static_cast<int>(kind);
    DispatchList& list = W().lists[k];
    // Compacting is left out while an outer run of the same list is in progress, because moving
    // entries under its index would skip or repeat components.
    if (list.iterating == 0 && list.holes > 0) Compact(list, k);
    ++list.iterating;
    switch (kind) {
        case DispatchKind::Fixed: RunHook<&Component::FixedUpdate>(list); break;
        case DispatchKind::Update: RunHook<&Component::Update>(list); break;
        case DispatchKind::Late: RunHook<&Component::LateUpdate>(list); break;
    }
    --list.iterating;
}

void Lifecycle::QueueDestroy(Object* obj, float delay) {
    if (auto* c = dynamic_cast<Component*>(obj); c && c->isTransform_) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject (\"" + c->name() + "\")");
        return;
    }
    // Keeps a handle, so an object destroyed earlier by other means simply no longer resolves. A
    // delay of 2 at time 10 is due at 12; a negative delay counts as 0.
    W().pendingDestroy.push_back({RefBase(obj), Time::timeAsDouble() + std::max(0.0f, delay)});
}

// With all set, due times are ignored.
void Lifecycle::ProcessDestroys(bool all) {
    World& w = W();
    const double now = Time::timeAsDouble() + 1e-6;  // float-sized slack on due times
    // Destroys asked for by OnDestroy hooks run in the same pass.
    for (int round = 0; round < 64; ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (PendingDestroy& p : w.pendingDestroy) (all || p.due <= now ? due : later).push_back(p);
        if (due.empty()) break;
        // The list is replaced before any object is destroyed, so requests made by hooks are added
        // to it and seen in the next round. After 64 rounds the remainder waits for a later call.
        w.pendingDestroy = std::move(later);
        for (const PendingDestroy& p : due) {
            if (Object* o = p.target.object()) DestroyImmediate(o);
        }
    }
}

// Returns null if go has no owner or is not in its owner's list. scene_ is left as it was; parent_
// is cleared.
std::unique_ptr<GameObject> Lifecycle::Detach(GameObject* go) {
    std::vector<std::unique_ptr<GameObject>>* owner = nullptr;
    if (Transform* p = go->transform_->parent_) {
        owner = &p->gameObject_->children_;
    } else if (go->scene_) {
        owner = &go->scene_->roots;
    }
    std::unique_ptr<GameObject> out;
    if (owner) {
        auto it = std::find_if(owner->begin(), owner->end(), [go](const auto& p) { return p.get() == go; });
        if (it != owner->end()) {
            out = std::move(*it);
            owner->erase(it);
        }
    }
    if (Transform* p = go->transform_->parent_) p->ChildrenChanged();
    go->transform_->parent_ = nullptr;
    return out;
}

// With no parent, scene must not be null, since its roots are used directly.
void Lifecycle::Attach(std::unique_ptr<GameObject> go, Transform* parent, SceneData* scene) {
    GameObject* raw = go.get();
    if (parent) {
        raw->transform_->parent_ = parent;
        SetSceneRecursive(raw, parent->gameObject_->scene_);
        parent->gameObject_->children_.push_back(std::move(go));
        parent->ChildrenChanged();
    } else {
        raw->transform_->parent_ = nullptr;
        SetSceneRecursive(raw, scene);
        scene->roots.push_back(std::move(go));
    }
}

void Lifecycle::SetSceneRecursive(GameObject* go, SceneData* scene) {
    // Relies on a subtree sharing one scene, so a matching top object means there is nothing to
    // change below.
    if (go->scene_ == scene) return;
    std::vector<GameObject*> all;
    CollectSubtree(go, all);
    for (GameObject* g : all) g->scene_ = scene;
}

// The world pose is read before Detach, because clearing parent_ changes what it is computed from.
void Lifecycle::Move(GameObject* go, Transform* parent, SceneData* scene, bool worldPositionStays) {
    Transform* t = go->transform_;
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    if (worldPositionStays) {
        worldPos = t->position();
        worldRot = t->rotation();
        worldScale = t->lossyScale();
    }
    if (!parent && !scene) scene = go->scene_ ? go->scene_ : CreationScene();
    std::unique_ptr<GameObject> owned = Detach(go);
    if (!owned) return;
    Attach(std::move(owned), parent, scene);
    if (worldPositionStays) {
        if (parent) {
            t->localPosition_ = parent->InverseTransformPoint(worldPos);
            t->localRotation_ = Quaternion::Inverse(parent->rotation()) * worldRot;
            const Vector3 ps = parent->lossyScale();
            // A zero parent scale cannot be divided out, so that axis keeps its old local value.
            // World scale 6 under parent scale 2 gives 3; under 0 the local scale stays.
            auto div = [](float a, float b, float keep) { return b != 0.0f ? a / b : keep; };
            t->localScale_ = {div(worldScale.x, ps.x, t->localScale_.x), div(worldScale.y, ps.y, t->localScale_.y),
                              div(worldScale.z, ps.z, t->localScale_.z)};
        } else {
            t->localPosition_ = worldPos;
            t->localRotation_ = worldRot;
            t->localScale_ = worldScale;
        }
    }
    t->Changed();
    // Comes last, so hooks run with the new parent, scene and pose in place.
    UpdateActive(go);
}

}  // namespace detail
