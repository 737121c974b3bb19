/*
 * Builds the object tree, attaches components to it and searches it. An object owns its components
 * and children, and is itself owned by its parent or scene; Create hands that ownership over
 * through Lifecycle::Attach and returns a bare pointer. Changes of active state and the start of a
 * component's life go to detail::Lifecycle after the object's own fields are set. Downward
 * searches are pre-order walks over an explicit stack, and two process-wide stamps tell pollers
 * that a layer or a contact-hook mask has changed.
 */
#include "engine/scene/GameObject.h"

#include "engine/platform/Debug.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "engine/scene/detail/Lifecycle.h"
#include "engine/scene/detail/SceneData.h"
#include "engine/scene/detail/World.h"

namespace {
std::uint64_t gLayerChangeStamp = 0;
std::uint64_t gHookMaskStamp = 0;
}  // namespace

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

std::uint64_t GameObject::layerChangeStamp() { return gLayerChangeStamp; }
std::uint64_t GameObject::hookMaskStamp() { return gHookMaskStamp; }

// Rebuilds the union from scratch, since Attach can only add bits. XOR leaves the bits that
// differ: going from Update and CollisionEnter (10) to Update (2) gives 8, a contact bit, so the
// stamp moves; losing only Update would not move it.
void GameObject::RecomputeHookMask() {
    std::uint16_t mask = 0;
    for (const auto& c : components_) mask |= c->hooks_;
    if ((mask ^ hookMask_) & detail::kHookContactAny) ++gHookMaskStamp;
    hookMask_ = mask;
}

GameObject::~GameObject() {
    // Children first, then components last-added first; the Transform goes last.
    while (!children_.empty()) {
        // Taken out of the list before it dies, so code run by its destructor no longer finds it
        // among the children.
        std::unique_ptr<GameObject> child = std::move(children_.back());
        children_.pop_back();
        child.reset();
    }
    while (!components_.empty()) {
        std::unique_ptr<Component> c = std::move(components_.back());
        components_.pop_back();
        c.reset();
    }
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    std::unique_ptr<Transform> t(new Transform());
    t->gameObject_ = go;
    t->isTransform_ = true;
    t->awoken_ = true;
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    detail::Lifecycle::Attach(std::move(owned), parent, parent ? nullptr : detail::CreationScene());
    // activeSelf_ starts true, so the parent alone decides for a child; a root is active only in a
    // live scene.
    go->activeInHierarchy_ =
        parent ? parent->gameObject()->activeInHierarchy() : (go->scene_ && go->scene_->live);
    return go;
}

Scene GameObject::scene() const { return scene_ ? Scene(scene_->handle) : Scene(); }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerMask::kLayerCount) {
        Debug::LogError("SetLayer: layer " + std::to_string(layer) + " is outside 0..31 (\"" + name() + "\")");
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    ++gLayerChangeStamp;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    detail::Lifecycle::UpdateActive(this);
}

void GameObject::LogAddTransformError() {
    Debug::LogError("AddComponent<Transform>: every GameObject already has exactly one Transform");
}

Component* GameObject::Attach(std::unique_ptr<Component> component, std::uint16_t hooks, Component::CloneFn clone) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->hooks_ = hooks;
    c->clone_ = clone;
    components_.push_back(std::move(component));
    // Before Awake/OnEnable: a collider enabled there already finds its receivers.
    if ((hooks & ~hookMask_) & detail::kHookContactAny) ++gHookMaskStamp;
    hookMask_ |= hooks;
    // Comes last because Awake may use gameObject(). The component may also destroy itself in
    // there, which is why AddComponent tests its Ref before returning the pointer.
    if (activeInHierarchy_ && !destroying_) detail::Lifecycle::Refresh(c);
    return c;
}

Component* GameObject::AttachCopy(std::unique_ptr<Component> copy, const Component& original) {
    // The copy constructor leaves hooks_ and clone_ at their defaults; both depend only on the
    // type, so the original's values fit.
    return Attach(std::move(copy), original.hooks_, original.clone_);
}

Component* GameObject::GetComponentAt(int index) const {
    if (index < 0 || index >= componentCount()) return nullptr;
    return components_[static_cast<std::size_t>(index)].get();
}

void GameObject::VisitComponents(bool includeInactive, bool descendants, const ComponentVisitor& visit) const {
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        // Skipping an object drops its whole subtree too, because children are pushed only further
        // down.
        if (g->destroying_ || (!includeInactive && !g->activeInHierarchy_)) continue;
        for (const auto& c : g->components_) {
            if (!c->destroying_ && visit(*c)) return;
        }
        if (!descendants) return;
        // Pushed in reverse so the first child is popped first: for children A, B the stack gets
        // B, then A, and A's subtree is done before B.
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
}

void GameObject::VisitParentComponents(bool includeInactive, const ComponentVisitor& visit) const {
    for (const GameObject* g = this; g; g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr) {
        // continue moves on to the parent, so a skipped object does not end the upward walk.
        if (g->destroying_ || (!includeInactive && !g->activeInHierarchy_)) continue;
        for (const auto& c : g->components_) {
            if (!c->destroying_ && visit(*c)) return;
        }
    }
}

void GameObject::VisitAllComponents(bool includeInactive, const ComponentVisitor& visit) {
    detail::EnsureScenes();
    bool stop = false;
    for (const auto& s : detail::W().scenes) {
        if (s->kind == detail::SceneKind::Prototypes) continue;
        for (const auto& root : s->roots) {
            // VisitComponents returns nothing, so the lambda keeps the visitor's answer in stop to
            // end the loops over roots and scenes.
            root->VisitComponents(includeInactive, true, [&](Component& c) { return stop = visit(c); });
            if (stop) return;
        }
    }
}

namespace {
// Visits every live, active object of the loaded scenes in hierarchy order until f returns true.
template <class F>
GameObject* FirstActive(F&& f) {
    detail::EnsureScenes();
    for (const auto& s : detail::W().scenes) {
        if (s->kind == detail::SceneKind::Prototypes) continue;
        std::vector<GameObject*> stack;
        for (auto it = s->roots.rbegin(); it != s->roots.rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (!g->activeInHierarchy()) continue;
            if (f(g)) return g;
            Transform* t = g->transform();
            for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i)->gameObject());
        }
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    const bool fromRoot = name.front() == '/';
    if (fromRoot) name.remove_prefix(1);
    const std::size_t slash = name.find('/');
    if (slash == std::string_view::npos && !fromRoot) {
        return FirstActive([&](GameObject* g) { return g->name() == name; });
    }
    // "a/b/c" splits into "a" and "b/c"; "/a" gives "a" and an empty rest, and then only a
    // parentless object can match.
    const std::string_view first = name.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
    GameObject* result = nullptr;
    FirstActive([&](GameObject* g) {
        if (g->name() != first || (fromRoot && g->transform()->parent())) return false;
        if (rest.empty()) {
            result = g;
            return true;
        }
        Transform* t = g->transform()->Find(rest);
        // Returning false moves on to the next candidate: with two objects "a" of which only the
        // second has a child "b", "a/b" is still found.
        if (!t || !t->gameObject()->activeInHierarchy()) return false;
        result = t->gameObject();
        return true;
    });
    return result;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FirstActive([&](GameObject* g) { return g->tag() == tag; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    FirstActive([&](GameObject* g) {
        if (g->tag() == tag) out.push_back(g);
        // Returning false each time makes FirstActive visit every active object; its null result
        // is ignored.
        return false;
    });
    return out;
}
