/*
 * Keeps scene builders by name and turns load and unload calls into changes of the shared World. A
 * load runs the builder into a new scene that is not live yet, then activation makes it live,
 * wakes its objects and tells the listeners. Calls made while a frame or a load is running go into
 * a queue that ProcessSceneRequests works through; otherwise they take effect before returning,
 * except LoadSceneAsync, which queues in either case. Queued requests hold scene handles rather
 * than pointers, so a scene that has gone in the meantime is noticed.
 */
#include "engine/scene/SceneManager.h"

#include <deque>
#include <exception>
#include <map>
#include <memory>

#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/detail/AsyncState.h"
#include "engine/scene/detail/Internal.h"
#include "engine/scene/detail/Lifecycle.h"
#include "engine/scene/detail/TimeState.h"
#include "engine/scene/detail/World.h"

namespace {

struct Request {
    enum class Kind { Load, LoadAsync, Unload } kind;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<detail::AsyncState> async;
    // For LoadAsync this is also the phase: 0 means the builder has not run yet, and Build's
    // handle replaces it once it has.
    int sceneHandle = 0;  // Unload; LoadAsync once built
};

struct Listener {
    std::uint64_t id;
    std::function<void(Scene, LoadSceneMode)> fn;
};

struct State {
    // std::less<> lets HasScene look up a string_view without building a std::string.
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::vector<Request> requests;
    std::vector<Listener> listeners;
    std::uint64_t nextListener = 1;
    bool loading = false;
};

State& S() {
    static State* state = new State();  // tokens may be dropped during static teardown
    return *state;
}

// loading stays set while builders and scene-loaded listeners run, so a load or unload they ask
// for is queued instead of nesting inside the current one.
bool Busy() { return detail::W().inFrame || S().loading; }

void DestroyScene(detail::SceneData* scene) {
    // OnDestroy hooks may add roots to the dying scene; keep going until it is empty.
    for (int pass = 0; pass < 8 && !scene->roots.empty(); ++pass) {
        // Copied first because destroying a root changes scene->roots. get() is tested before each
        // use, as a hook may already have destroyed a later root.
        std::vector<Ref<GameObject>> roots;
        for (const auto& r : scene->roots) roots.emplace_back(r.get());
        for (const Ref<GameObject>& r : roots) {
            if (GameObject* g = r.get()) detail::Lifecycle::DestroyObjectNow(g);
        }
    }
    auto& w = detail::W();
    // Erasing may free the SceneData, so from here on scene is only compared as an address.
    std::erase_if(w.scenes, [scene](const auto& s) { return s.get() == scene; });
    if (w.active == scene) {
        w.active = nullptr;
        // Prefers the first live scene and falls back to the first one still being loaded. With A
        // not live and B live after it, A is picked, then replaced by B, where the loop stops.
        for (const auto& s : w.scenes) {
            if (s->kind == detail::SceneKind::Normal && (s->live || !w.active)) w.active = s.get();
            if (w.active && w.active->live) break;
        }
        if (!w.active) detail::EnsureScenes();
    }
}

void UnloadAllExcept(detail::SceneData* keep) {
    // Handles are gathered first because DestroyScene erases from w.scenes, and each is looked up
    // again since OnDestroy hooks may have unloaded it.
    std::vector<int> handles;
    for (const auto& s : detail::W().scenes) {
        if (s->kind == detail::SceneKind::Normal && s.get() != keep) handles.push_back(s->handle);
    }
    for (int h : handles) {
        if (detail::SceneData* s = detail::FindScene(h)) DestroyScene(s);
    }
}

// Runs the builder into a new, not yet live scene.
detail::SceneData* Build(const std::string& name) {
    auto& w = detail::W();
    detail::EnsureScenes();
    detail::SceneData* scene = detail::NewScene(name, detail::SceneKind::Normal);
    scene->live = false;
    detail::SceneData* previous = w.building;
    w.building = scene;
    auto it = S().builders.find(name);
    if (it != S().builders.end()) {
        const SceneManager::Builder builder = it->second;  // a builder may register scenes
        // After a logged exception the scene keeps whatever the builder had created and is still
        // returned for activation.
        try {
            builder(Scene(scene->handle));
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    // Restores the outer value rather than null, so a build started within another build leaves
    // the outer one in charge.
    w.building = previous;
    return scene;
}

void Activate(detail::SceneData* scene, LoadSceneMode mode) {
    auto& w = detail::W();
    if (mode == LoadSceneMode::Single) {
        UnloadAllExcept(scene);
        w.active = scene;
        // Set before the objects wake, so their hooks already see timeSinceLevelLoad counting from
        // this load. An additive load leaves it alone.
        detail::Clock().levelLoadTime = detail::Clock().time;
    }
    scene->live = true;
    detail::Lifecycle::ActivateScene(scene);
    // Iterates over a copy because a callback may add listeners or drop tokens. One added now
    // waits for the next load; one removed now is still called this time.
    const std::vector<Listener> listeners = S().listeners;
    for (const Listener& l : listeners) {
        if (l.fn) l.fn(Scene(scene->handle), mode);
    }
}

void LoadNow(const std::string& name, LoadSceneMode mode) {
    S().loading = true;
    detail::SceneData* scene = Build(name);
    Activate(scene, mode);
    S().loading = false;
}

// Marks the operation done before any callback runs, and moves the callbacks out so that one
// touching the same state cannot disturb the loop. The clear is needed because a moved-from
// container has unspecified contents.
void Complete(const std::shared_ptr<detail::AsyncState>& st) {
    st->progress = 1.0f;
    st->done = true;
    AsyncOperation op(st);
    auto callbacks = std::move(st->callbacks);
    st->callbacks.clear();
    for (auto& cb : callbacks) cb(op);
}

}  // namespace

namespace detail {

// Swaps the queue out first, so requests made while it runs wait for the next call. A LoadAsync
// takes two calls: the first builds and reports 0.9, the second activates and completes. With Load
// A and LoadAsync B queued, and A's builder asking for C, the queue left behind is B, then C.
void ProcessSceneRequests() {
    std::vector<Request> batch;
    batch.swap(S().requests);
    std::vector<Request> keep;
    for (Request& r : batch) {
        switch (r.kind) {
            case Request::Kind::Load: LoadNow(r.name, r.mode); break;
            case Request::Kind::Unload:
                if (SceneData* s = FindScene(r.sceneHandle)) DestroyScene(s);
                break;
            case Request::Kind::LoadAsync:
                S().loading = true;
                if (r.sceneHandle == 0) {
                    r.sceneHandle = Build(r.name)->handle;
                    r.async->progress = 0.9f;
                    keep.push_back(std::move(r));
                } else {
                    // The built scene may have been unloaded since, for example by a Single load.
                    // The operation then completes without activating anything.
                    if (SceneData* s = FindScene(r.sceneHandle)) Activate(s, r.mode);
                    Complete(r.async);
                }
                S().loading = false;
                break;
        }
    }
    keep.insert(keep.end(), std::make_move_iterator(S().requests.begin()), std::make_move_iterator(S().requests.end()));
    S().requests = std::move(keep);
}

// Listeners and the id counter stay, so a token held across the reset still removes its own entry
// and no other.
void ResetSceneManager() {
    S().builders.clear();
    S().requests.clear();
    S().loading = false;
}

}  // namespace detail

void SceneManager::RegisterScene(std::string name, Builder builder) { S().builders[std::move(name)] = std::move(builder); }

bool SceneManager::HasScene(std::string_view name) { return S().builders.find(name) != S().builders.end(); }

// True means accepted: the scene is loaded by then, or merely queued when Busy().
bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Debug::LogError("LoadScene: no scene is registered as \"" + std::string(name) + "\"");
        return false;
    }
    if (Busy()) {
        S().requests.push_back({Request::Kind::Load, std::string(name), mode, nullptr, 0});
        return true;
    }
    LoadNow(std::string(name), mode);
    return true;
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto st = std::make_shared<detail::AsyncState>();
    if (!HasScene(name)) {
        Debug::LogError("LoadSceneAsync: no scene is registered as \"" + std::string(name) + "\"");
        st->progress = 1.0f;
        st->done = true;
        return AsyncOperation(st);
    }
    S().requests.push_back({Request::Kind::LoadAsync, std::string(name), mode, st, 0});
    return AsyncOperation(st);
}

bool SceneManager::UnloadScene(Scene scene) {
    detail::SceneData* d = scene.data();
    if (!d || d->kind != detail::SceneKind::Normal) {
        Debug::LogError("UnloadScene: not a loaded scene");
        return false;
    }
    int loaded = 0;
    for (const auto& s : detail::W().scenes) loaded += s->kind == detail::SceneKind::Normal && s->live;
    // Only a live scene can be refused. With one live scene and one built but not yet activated,
    // loaded is 1 and the second may still be unloaded.
    if (loaded <= 1 && d->live) {
        Debug::LogError("UnloadScene: \"" + d->name + "\" is the last loaded scene");
        return false;
    }
    if (Busy()) {
        S().requests.push_back({Request::Kind::Unload, d->name, LoadSceneMode::Single, nullptr, d->handle});
        return true;
    }
    DestroyScene(d);
    return true;
}

Scene SceneManager::GetActiveScene() {
    detail::EnsureScenes();
    return Scene(detail::W().active->handle);
}

// Requiring live means a builder cannot make its own scene active while it is still being built.
bool SceneManager::SetActiveScene(Scene scene) {
    detail::SceneData* d = scene.data();
    if (!d || d->kind != detail::SceneKind::Normal || !d->live) {
        Debug::LogError("SetActiveScene: the scene is not loaded");
        return false;
    }
    detail::W().active = d;
    return true;
}

namespace {
// Includes scenes that are built but not yet live, so sceneCount can exceed the number of loaded
// ones. Indices follow w.scenes and may shift after an unload.
std::vector<detail::SceneData*> NormalScenes() {
    detail::EnsureScenes();
    std::vector<detail::SceneData*> out;
    for (const auto& s : detail::W().scenes) {
        if (s->kind == detail::SceneKind::Normal) out.push_back(s.get());
    }
    return out;
}
}  // namespace

int SceneManager::sceneCount() { return static_cast<int>(NormalScenes().size()); }

Scene SceneManager::GetSceneAt(int index) {
    const auto scenes = NormalScenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return Scene();
    return Scene(scenes[static_cast<std::size_t>(index)]->handle);
}

// Loading one name additively twice gives two scenes with that name; the first in the list wins.
Scene SceneManager::GetSceneByName(std::string_view name) {
    for (detail::SceneData* s : NormalScenes()) {
        if (s->name == name) return Scene(s->handle);
    }
    return Scene();
}

CallbackToken SceneManager::AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> callback) {
    if (!callback) return {};
    const std::uint64_t id = S().nextListener++;
    S().listeners.push_back({id, std::move(callback)});
    // Captures the id, not a position, because the vector may move or shrink before the token is
    // dropped.
    return CallbackToken([id] { std::erase_if(S().listeners, [id](const Listener& l) { return l.id == id; }); });
}
