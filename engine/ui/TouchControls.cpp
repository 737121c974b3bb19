/*
 * Keeps one registry of enabled controls by object name and answers input queries from it.
 * Controls enter and leave it from their OnEnable and OnDisable, and registering installs the
 * engine hooks that advance them each frame and clear the registry on reset. An unknown name reads
 * as not pressed.
 */
#include "engine/ui/TouchControls.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/TouchControl.h"

namespace {

struct Registry {
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, Ref<TouchControl>, std::less<>> byName;
    bool shown = true;
    CallbackToken frameHook;
    CallbackToken resetHook;
};

Registry& R() {
    static Registry r;
    return r;
}

void EnsureHooks() {
    Registry& r = R();
    // The token check prevents a second hook, which would advance controls twice a frame and lose
    // their Down and Up.
    if (!r.frameHook) r.frameHook = Engine::AddInputHook([] { TouchControls::BeginFrame(); });
    if (!r.resetHook) r.resetHook = Engine::AddResetHook([] {
        R().byName.clear();
        R().shown = true;
    });
}

}  // namespace

TouchControl* TouchControls::Find(std::string_view name) {
    const auto it = R().byName.find(name);
    return it == R().byName.end() ? nullptr : it->second.get();
}

bool TouchControls::Exists(std::string_view name) { return Find(name) != nullptr; }

bool TouchControls::GetButton(std::string_view name, ActionEvent event) {
    const TouchControl* c = Find(name);
    return c && c->Get(event);
}

Vector2 TouchControls::GetAxes(std::string_view name) {
    const TouchControl* c = Find(name);
    return c ? c->axes() : Vector2();
}

std::vector<TouchControl*> TouchControls::All() {
    std::vector<TouchControl*> out;
    for (auto& [name, ref] : R().byName)
        if (TouchControl* c = ref.get()) out.push_back(c);
    return out;
}

void TouchControls::ShowAll(bool shown) { R().shown = shown; }
bool TouchControls::shown() { return R().shown; }

void TouchControls::Register(TouchControl& control) {
    EnsureHooks();
    // A later control of the same name takes over the entry.
    R().byName[control.gameObject()->name()] = Ref<TouchControl>(&control);
}

void TouchControls::Unregister(TouchControl& control) {
    auto& byName = R().byName;
    const auto it = byName.find(control.gameObject()->name());
    // Disabling a control that was replaced leaves its namesake registered.
    if (it != byName.end() && (it->second.get() == &control || !it->second)) byName.erase(it);
}

void TouchControls::BeginFrame() {
    for (TouchControl* c : All()) c->BeginFrame();
}
