/*
 * Drives frames and keeps the lists of module hooks that run inside them. Both Step overloads
 * settle on a dt and pass it to RunFrame, which advances the shared clock first because the number
 * of fixed steps depends on it. AddHook keeps each list sorted and ties an entry's life to a
 * token, while RunHooks walks a list and logs what a hook throws. The world's inFrame flag keeps a
 * frame from starting inside another and Reset from running within one.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Debug.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/detail/Internal.h"
#include "engine/scene/detail/Lifecycle.h"
#include "engine/scene/detail/RoutineScheduler.h"
#include "engine/scene/detail/TimeState.h"
#include "engine/scene/detail/World.h"

namespace {

enum class HookKind { Input, Fixed, Render, EndOfFrame, Reset, Count };

struct HookEntry {
    std::uint64_t id;
    int order;
    Engine::Hook fn;
};

// running counts the RunHooks calls now walking the list. While it is above zero, removed entries
// stay as empty functions, and needsSweep asks for their erasure later.
struct HookList {
    std::vector<HookEntry> entries;
    int running = 0;
    bool needsSweep = false;
};

struct Hooks {
    HookList lists[static_cast<int>(HookKind::Count)];
    std::uint64_t nextId = 1;
};

Hooks& H() {
    static Hooks* hooks = new Hooks();  // tokens may be dropped during static teardown
    return *hooks;
}

CallbackToken AddHook(HookKind kind, Engine::Hook hook, int order) {
    if (!hook) return {};
    HookList& list = H().lists[static_cast<int>(kind)];
    const std::uint64_t id = H().nextId++;
    // upper_bound puts a new entry behind those of equal order: adding order 0 to {0, 0, 5}
    // inserts at index 2.
    auto pos = std::upper_bound(list.entries.begin(), list.entries.end(), order,
                                [](int o, const HookEntry& e) { return o < e.order; });
    list.entries.insert(pos, HookEntry{id, order, std::move(hook)});
    return CallbackToken([kind, id] {
        HookList& l = H().lists[static_cast<int>(kind)];
        for (HookEntry& e : l.entries) {
            if (e.id == id) {
                // Erasing at once would shift entries under a RunHooks loop that is still indexing
                // them, so the entry is only emptied here.
                e.fn = nullptr;
                l.needsSweep = true;
            }
        }
        if (l.running == 0) {
            std::erase_if(l.entries, [](const HookEntry& e) { return !e.fn; });
            l.needsSweep = false;
        }
    });
}

void RunHooks(HookKind kind) {
    HookList& list = H().lists[static_cast<int>(kind)];
    ++list.running;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        Engine::Hook fn = list.entries[i].fn;  // a copy: the hook may remove itself
        if (!fn) continue;
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException(std::string_view("unknown exception in an engine hook"));
        }
    }
    if (--list.running == 0 && list.needsSweep) {
        std::erase_if(list.entries, [](const HookEntry& e) { return !e.fn; });
        list.needsSweep = false;
    }
}

void RunFrame(float dt) {
    detail::World& w = detail::W();
    if (w.inFrame) {
        Debug::LogError("Engine::Step: a frame is already running");
        return;
    }
    detail::EnsureScenes();
    detail::TimeState& clock = detail::Clock();
    // A NaN, infinite or negative dt still gives a full frame, with no time passing.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    w.inFrame = true;
    ++clock.frameCount;
    clock.unscaledDeltaTime = dt;
    clock.unscaledTime += dt;
    // The cap applies after scaling: dt 0.2 at timeScale 2 with a maximum of 0.3 gives 0.3, not
    // 0.4. unscaledTime keeps the whole 0.2.
    clock.deltaTime = std::min(dt * clock.timeScale, clock.maximumDeltaTime);
    clock.time += clock.deltaTime;

    MainThreadQueue::Drain();
    Input::BeginFrame(dt);
    RunHooks(HookKind::Input);

    auto& scheduler = detail::RoutineScheduler::Get();
    // Fixed steps catch fixedTime up with time; the cap on deltaTime bounds how many run.
    while (clock.fixedTime + clock.fixedDeltaTime <= clock.time + 1e-6 * clock.fixedDeltaTime) {
        // With a step of 0.02, fixedTime 0 and time 0.05, the loop runs for 0.02 and 0.04 and
        // leaves 0.01 for later frames. The tolerance of a millionth of a step admits one that
        // rounding leaves barely short.
        clock.fixedTime += clock.fixedDeltaTime;
        clock.inFixedStep = true;
        detail::Lifecycle::FlushStarts();
        detail::Lifecycle::RunDispatch(detail::DispatchKind::Fixed);
        RunHooks(HookKind::Fixed);
        scheduler.ResumeFixed();
        clock.inFixedStep = false;
    }

    // Needed again here: the fixed steps may have added components, or none may have run this
    // frame.
    detail::Lifecycle::FlushStarts();
    detail::Lifecycle::RunDispatch(detail::DispatchKind::Update);
    scheduler.ResumeFrame();
    detail::Lifecycle::RunDispatch(detail::DispatchKind::Late);
    RunHooks(HookKind::Render);
    scheduler.ResumeEndOfFrame();
    RunHooks(HookKind::EndOfFrame);
    detail::Lifecycle::ProcessDestroys(false);
    // Cleared after the destroys but before the scene requests, so code run by those requests sees
    // inFrame() false.
    w.inFrame = false;
    detail::ProcessSceneRequests();
}

}  // namespace

void Engine::Step() {
    detail::TimeState& clock = detail::Clock();
    const auto now = std::chrono::steady_clock::now();
    const float dt = clock.hasLastStep ? std::chrono::duration<float>(now - clock.lastStep).count() : 0.0f;
    clock.lastStep = now;
    clock.hasLastStep = true;
    RunFrame(dt);
}

void Engine::Step(float dt) {
    detail::TimeState& clock = detail::Clock();
    // Recorded although dt is given, so that a later Step() measures from here and not from an
    // older call.
    clock.lastStep = std::chrono::steady_clock::now();
    clock.hasLastStep = true;
    RunFrame(dt);
}

bool Engine::inFrame() { return detail::W().inFrame; }

CallbackToken Engine::AddInputHook(Hook hook, int order) { return AddHook(HookKind::Input, std::move(hook), order); }
CallbackToken Engine::AddFixedStepHook(Hook hook, int order) { return AddHook(HookKind::Fixed, std::move(hook), order); }
CallbackToken Engine::AddRenderHook(Hook hook, int order) { return AddHook(HookKind::Render, std::move(hook), order); }
CallbackToken Engine::AddEndOfFrameHook(Hook hook, int order) {
    return AddHook(HookKind::EndOfFrame, std::move(hook), order);
}
CallbackToken Engine::AddResetHook(Hook hook, int order) { return AddHook(HookKind::Reset, std::move(hook), order); }

void Engine::Reset() {
    detail::World& w = detail::W();
    if (w.inFrame) {
        Debug::LogError("Engine::Reset: not allowed inside a frame");
        return;
    }
    detail::EnsureScenes();
    // Hooks of dying objects may create objects; a few passes catch those.
    for (int pass = 0; pass < 8; ++pass) {
        // Destroying one root can change the root lists or take another root with it, so the roots
        // are gathered first and held by Ref, which reads null once its object is gone.
        std::vector<Ref<GameObject>> roots;
        for (const auto& s : w.scenes) {
            for (const auto& r : s->roots) roots.emplace_back(r.get());
        }
        if (roots.empty()) break;
        for (const Ref<GameObject>& r : roots) {
            if (GameObject* g = r.get()) detail::Lifecycle::DestroyObjectNow(g);
        }
    }
    detail::RoutineScheduler::Get().Clear();
    w.pendingStart.clear();
    w.pendingDestroy.clear();
    for (auto& list : w.lists) {
        list.items.clear();
        list.holes = 0;
    }
    Resources::Clear();
    detail::ResetSceneManager();
    w.scenes.clear();
    w.active = w.dontDestroy = w.prototypes = w.building = nullptr;
    detail::EnsureScenes();
    detail::ResetClock();
    detail::ResetLayerNames();
    MainThreadQueue::Clear();
    Input::Reset();
    // Runs last, so reset hooks already see the new scene, the reset clock and the cleared input.
    RunHooks(HookKind::Reset);
}
