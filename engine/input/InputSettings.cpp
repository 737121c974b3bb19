/*
 * Maps named actions and axes to keys or engine axes, and calls bound handlers when those names
 * fire. Queries look a name up in the shared state and read the current frame through Input;
 * Process runs the same queries for each handler. Nothing here takes a lock. Process should run
 * once per frame after Input::BeginFrame, since a second run in the same frame would call the Down
 * and Up handlers again.
 */
#include "engine/input/InputSettings.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "engine/input/Input.h"
#include "engine/platform/Debug.h"

// Clear sets these three back to the same values, so a changed default has to be changed there
// too.
float InputSettings::lookSensitivity = 1.0f;
bool InputSettings::invertLookX = false;
bool InputSettings::invertLookY = false;

namespace {

enum class Source { Action, AxisAsAction, Axis };

// The two action sources use fn and event; Axis uses axisFn and ignores event.
struct Handler {
    uint64_t id;
    Source source;
    std::string name;
    ActionEvent event;
    std::function<void()> fn;
    std::function<void(float)> axisFn;
};

struct State {
    std::map<std::string, std::vector<KeyCode>, std::less<>> actions;
    std::map<std::string, std::vector<InputSettings::AxisBinding>, std::less<>> axes;
    std::set<std::string, std::less<>> reported;
    std::vector<Handler> handlers;
    // Clear does not reset this, so a token from before a Clear cannot match a handler added after
    // it.
    uint64_t nextId = 1;
};

State& S() {
    static State s;
    return s;
}

void ReportMissing(std::string_view kind, std::string_view name) {
    auto& reported = S().reported;
    // The kind is part of the key, so an action and an axis of the same name are each reported
    // once.
    const std::string key = std::string(kind) + ":" + std::string(name);
    if (reported.insert(key).second) Debug::LogWarning("Input " + std::string(kind) + " not defined: " + std::string(name));
}

bool KeyIn(KeyCode key, ActionEvent event) {
    if (key == KeyCode::None) return false;
    switch (event) {
        case ActionEvent::Down: return Input::GetKeyDown(key);
        case ActionEvent::Press: return Input::GetKey(key);
        case ActionEvent::Up: return Input::GetKeyUp(key);
    }
    return false;
}

CallbackToken Add(Handler h) {
    const uint64_t id = S().nextId++;
    h.id = id;
    S().handlers.push_back(std::move(h));
    // The token's function holds the id, not a pointer or index, because the vector moves its
    // elements as it changes. If the handler is already gone, it removes nothing.
    return CallbackToken([id] {
        auto& hs = S().handlers;
        hs.erase(std::remove_if(hs.begin(), hs.end(), [id](const Handler& x) { return x.id == id; }), hs.end());
    });
}

// Removes every handler that matches, whoever bound it. With anyEvent set, event is not compared.
void RemoveAll(Source source, std::string_view name, ActionEvent event, bool anyEvent) {
    auto& hs = S().handlers;
    hs.erase(std::remove_if(hs.begin(), hs.end(),
                            [&](const Handler& x) {
                                return x.source == source && x.name == name && (anyEvent || x.event == event);
                            }),
             hs.end());
}

}  // namespace

// Defining a name again replaces its whole key list rather than adding to it.
void InputSettings::DefineAction(std::string name, std::vector<KeyCode> keys) { S().actions[std::move(name)] = std::move(keys); }
void InputSettings::DefineAxis(std::string name, std::vector<AxisBinding> bindings) {
    S().axes[std::move(name)] = std::move(bindings);
}
bool InputSettings::HasAction(std::string_view name) { return S().actions.contains(name); }
bool InputSettings::HasAxis(std::string_view name) { return S().axes.contains(name); }

void InputSettings::Clear() {
    S().actions.clear();
    S().axes.clear();
    S().reported.clear();
    S().handlers.clear();
    lookSensitivity = 1.0f;
    invertLookX = invertLookY = false;
}

bool InputSettings::GetAction(std::string_view name, ActionEvent event) {
    const auto it = S().actions.find(name);
    if (it == S().actions.end()) {
        ReportMissing("action", name);
        return false;
    }
    // Each key is judged alone: with two keys bound and both held, releasing one reports Up while
    // Press is still true through the other. An empty list gives false.
    return std::any_of(it->second.begin(), it->second.end(), [&](KeyCode k) { return KeyIn(k, event); });
}

bool InputSettings::GetActionByAxis(std::string_view axisName, ActionEvent event) {
    const auto it = S().axes.find(axisName);
    if (it == S().axes.end()) {
        ReportMissing("axis", axisName);
        return false;
    }
    return std::any_of(it->second.begin(), it->second.end(), [&](const AxisBinding& b) {
        // A binding that names an engine axis has no key transitions to report, so its keys are
        // ignored.
        return b.engineAxis.empty() && (KeyIn(b.positive, event) || KeyIn(b.negative, event));
    });
}

float InputSettings::GetAxis(std::string_view name) {
    const auto it = S().axes.find(name);
    if (it == S().axes.end()) {
        ReportMissing("axis", name);
        return 0.0f;
    }
    // Contributions add up without a clamp. A "Mouse X" binding with scale 2 and 5 pixels of
    // motion gives 5 * 0.1 * 2 = 1, and a held positive key with scale 1 brings the sum to 2.
    float sum = 0.0f;
    for (const AxisBinding& b : it->second) {
        if (!b.engineAxis.empty()) {
            sum += Input::GetAxisRaw(b.engineAxis) * b.scale;
        } else {
            // An unset key counts as not held, and holding both keys cancels out to 0.
            const float v = (b.positive != KeyCode::None && Input::GetKey(b.positive) ? 1.0f : 0.0f) -
                            (b.negative != KeyCode::None && Input::GetKey(b.negative) ? 1.0f : 0.0f);
            sum += v * b.scale;
        }
    }
    return sum;
}

CallbackToken InputSettings::BindAction(std::string_view name, ActionEvent event, std::function<void()> fn) {
    // The leading 0 is a placeholder; Add puts in the real id.
    return Add({0, Source::Action, std::string(name), event, std::move(fn), {}});
}
void InputSettings::UnbindAction(std::string_view name, ActionEvent event) { RemoveAll(Source::Action, name, event, false); }
CallbackToken InputSettings::BindActionByAxis(std::string_view axisName, ActionEvent event, std::function<void()> fn) {
    return Add({0, Source::AxisAsAction, std::string(axisName), event, std::move(fn), {}});
}
void InputSettings::UnbindActionByAxis(std::string_view axisName, ActionEvent event) {
    RemoveAll(Source::AxisAsAction, axisName, event, false);
}
CallbackToken InputSettings::BindAxis(std::string_view axisName, std::function<void(float)> fn) {
    // Press only fills the field, which is why UnbindAxis matches any event.
    return Add({0, Source::Axis, std::string(axisName), ActionEvent::Press, {}, std::move(fn)});
}
void InputSettings::UnbindAxis(std::string_view axisName) { RemoveAll(Source::Axis, axisName, ActionEvent::Press, true); }

void InputSettings::Process() {
    // A handler may bind or unbind others: walk a snapshot of ids and look each up again.
    std::vector<uint64_t> ids;
    // Handlers bound during this run are not in the snapshot, so they are first called by the next
    // Process.
    for (const Handler& h : S().handlers) ids.push_back(h.id);
    for (uint64_t id : ids) {
        auto& hs = S().handlers;
        const auto it = std::find_if(hs.begin(), hs.end(), [id](const Handler& x) { return x.id == id; });
        // An earlier handler in this run removed this one, so it must not be called any more.
        if (it == hs.end()) continue;
        // A handler that unbinds itself would otherwise destroy its own function while that is
        // still running.
        const Handler h = *it;  // the call may change the list
        switch (h.source) {
            case Source::Action:
                if (GetAction(h.name, h.event) && h.fn) h.fn();
                break;
            case Source::AxisAsAction:
                if (GetActionByAxis(h.name, h.event) && h.fn) h.fn();
                break;
            case Source::Axis:
                // Axis handlers are called on every run, also when the value is 0.
                if (h.axisFn) h.axisFn(GetAxis(h.name));
                break;
        }
    }
}
