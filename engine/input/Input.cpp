/*
 * Turns queued raw events into one stable picture of input per frame. Producers append to a
 * mutex-guarded queue; BeginFrame clears the one-frame flags, applies events in order until one
 * has to wait, publishes the touches and then smooths the two keyboard axes. The getters only read
 * that result, so their answers hold until the next BeginFrame. Apart from the queue the shared
 * state has no lock, so BeginFrame, Reset and the getters belong on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <deque>
#include <mutex>
#include <set>

#include "engine/input/detail/InputEvent.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Debug.h"

using detail::InputEvent;

namespace {

constexpr float kAxisSensitivity = 3.0f;  // units per second toward the pressed direction
constexpr float kAxisGravity = 3.0f;      // units per second back to rest
// At 3 units per second a frame of this length moves an axis by one whole unit, so a long stall
// counts as no more than that.
constexpr float kMaxFrameTime = 1.0f / 3.0f;

struct TouchSlot {
    Touch touch;
    bool changedThisFrame = false;  // began or ended in this frame's events
};

// queueMutex covers the queue and nothing else here.
struct State {
    std::mutex queueMutex;
    std::deque<InputEvent> queue;

    // held lasts across frames; the other three are cleared by BeginFrame. changed marks keys that
    // went down or up this frame, and it limits each key to one visible change per frame.
    std::bitset<kKeyCodeCount> held, down, up, changed;
    Vector2 mouse;
    bool mouseKnown = false;  // until the first position arrives, there is nothing to move from
    Vector2 mouseDelta;
    Vector2 scroll;
    // slots carry the bookkeeping from frame to frame; touches is the plain copy rebuilt from them
    // for callers.
    std::vector<TouchSlot> slots;
    std::vector<Touch> touches;
    std::string text;
    float horizontal = 0.0f, vertical = 0.0f;
    std::set<std::string, std::less<>> unknownAxes;
    std::function<bool(int)> overUI;
    bool clockStarted = false;
    std::chrono::steady_clock::time_point lastFrame;
};

State& S() {
    static State s;
    return s;
}

std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
// Must come before any lookup by a caller's key, because bitset's operator[] does no bounds check.
bool Valid(KeyCode key) { return key != KeyCode::None && Index(key) < kKeyCodeCount; }

TouchSlot* FindSlot(State& s, int fingerId) {
    for (auto& slot : s.slots) {
        if (slot.touch.fingerId == fingerId) return &slot;
    }
    return nullptr;
}

// Applies one event; false when it must wait for the next frame because it would undo a
// change this frame already shows (press then release of one key, begin then end of one touch).
bool Apply(State& s, const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::KeyDown: {
            const auto i = Index(e.key);
            // Key repeat: the event is used up without setting down again.
            if (s.held[i]) return true;
            // Down, up, down of one key queued together take three frames: the first shows down,
            // the second up, the third down again.
            if (s.changed[i]) return false;
            s.held[i] = s.down[i] = s.changed[i] = true;
            return true;
        }
        case InputEvent::Kind::KeyUp: {
            const auto i = Index(e.key);
            if (!s.held[i]) return true;
            if (s.changed[i]) return false;
            s.held[i] = false;
            s.up[i] = s.changed[i] = true;
            return true;
        }
        case InputEvent::Kind::MouseMove:
            // The first position only sets the starting point; otherwise the pointer would seem to
            // jump there from (0, 0).
            if (s.mouseKnown) s.mouseDelta += e.vector - s.mouse;
            s.mouse = e.vector;
            s.mouseKnown = true;
            return true;
        case InputEvent::Kind::MouseMotion:
            s.mouseDelta += e.vector;
            return true;
        case InputEvent::Kind::Scroll:
            s.scroll += e.vector;
            return true;
        case InputEvent::Kind::TouchBegin: {
            if (TouchSlot* slot = FindSlot(s, e.fingerId)) {
                // The finger already began or ended in this frame, and that has to be seen before
                // a new touch takes its id.
                if (slot->changedThisFrame) return false;
                // A begin for a live finger: the old touch was lost; end it first.
                slot->touch.phase = TouchPhase::Canceled;
                // The begin stays queued although the slot was changed. This frame shows the old
                // touch as Canceled, the next BeginFrame erases its slot, and the same event then
                // creates a fresh one.
                slot->changedThisFrame = true;
                return false;
            }
            TouchSlot slot;
            slot.touch.fingerId = e.fingerId;
            slot.touch.position = e.vector;
            slot.touch.phase = TouchPhase::Began;
            slot.changedThisFrame = true;
            s.slots.push_back(slot);
            return true;
        }
        case InputEvent::Kind::TouchMove: {
            TouchSlot* slot = FindSlot(s, e.fingerId);
            if (slot == nullptr) return true;
            const TouchPhase p = slot->touch.phase;
            // The touch is over but still on show this frame. When the move is tried again the
            // slot is gone, and it is dropped as a move of an unknown finger.
            if (p == TouchPhase::Ended || p == TouchPhase::Canceled) return false;
            // A move in the same frame as the begin shifts only the position. The phase stays
            // Began, so callers do not miss the start, and the delta stays zero.
            if (p != TouchPhase::Began) {
                slot->touch.deltaPosition += e.vector - slot->touch.position;
                slot->touch.phase = TouchPhase::Moved;
            }
            slot->touch.position = e.vector;
            return true;
        }
        case InputEvent::Kind::TouchEnd:
        case InputEvent::Kind::TouchCancel: {
            TouchSlot* slot = FindSlot(s, e.fingerId);
            if (slot == nullptr) return true;
            // Holds back an end that follows its begin within the frame. A plain move does not set
            // the flag, so a move of 5 pixels and an end 2 further on fit in one frame: phase
            // Ended, delta 7.
            if (slot->changedThisFrame) return false;
            if (e.kind == InputEvent::Kind::TouchEnd) {
                slot->touch.deltaPosition += e.vector - slot->touch.position;
                slot->touch.position = e.vector;
                slot->touch.phase = TouchPhase::Ended;
            } else {
                // A cancel keeps the last known position and whatever delta the frame has
                // gathered.
                slot->touch.phase = TouchPhase::Canceled;
            }
            slot->changedThisFrame = true;
            return true;
        }
        case InputEvent::Kind::Text:
            s.text += e.text;
            return true;
        case InputEvent::Kind::ReleaseAll: {
            // Whatever changed this frame stays visible for it; release everything next frame.
            if ((s.held & s.changed).any()) return false;
            for (const auto& slot : s.slots) {
                if (slot.changedThisFrame) return false;
            }
            // up and changed are taken from held, so held must be cleared last. Every released key
            // then reports GetKeyUp for this frame.
            s.up |= s.held;
            s.changed |= s.held;
            s.held.reset();
            for (auto& slot : s.slots) {
                slot.touch.phase = TouchPhase::Canceled;
                slot.changedThisFrame = true;
            }
            return true;
        }
    }
    return true;
}

// Each side counts once however many of its keys are held: D with RightArrow gives 1, D with A
// gives 1 - 1 = 0.
float Direction(const State& s, KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
    const bool plus = s.held[Index(plusA)] || s.held[Index(plusB)];
    const bool minus = s.held[Index(minusA)] || s.held[Index(minusB)];
    return static_cast<float>(plus) - static_cast<float>(minus);
}

// With value 0.5, target -1 and dt 0.1, the sign differs, so value drops to 0 and then moves 3 *
// 0.1 to -0.3 in the same call. With target 0 it heads back to rest without passing it.
void Smooth(float& value, float target, float dt) {
    if (target != 0.0f) {
        if (value != 0.0f && Mathf::Sign(value) != Mathf::Sign(target)) value = 0.0f;  // snap on reversal
        value = Mathf::MoveTowards(value, target, kAxisSensitivity * dt);
    } else {
        value = Mathf::MoveTowards(value, 0.0f, kAxisGravity * dt);
    }
}

float HorizontalRaw(const State& s) {
    return Direction(s, KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
}
float VerticalRaw(const State& s) { return Direction(s, KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow); }

// nullopt-like: returns false for an unknown name.
bool ReadAxis(std::string_view name, bool raw, float& out) {
    // raw matters for the first two names only; the mouse axes are this frame's sums and have no
    // smoothed form.
    State& s = S();
    if (name == "Horizontal") {
        out = raw ? HorizontalRaw(s) : s.horizontal;
    } else if (name == "Vertical") {
        out = raw ? VerticalRaw(s) : s.vertical;
    } else if (name == "Mouse X") {
        out = s.mouseDelta.x * Input::kMouseAxisScale;
    } else if (name == "Mouse Y") {
        out = s.mouseDelta.y * Input::kMouseAxisScale;
    } else if (name == "Mouse ScrollWheel") {
        out = s.scroll.y * Input::kMouseAxisScale;
    } else {
        // insert reports true just for a name not yet in the set, which keeps a query made every
        // frame from flooding the log.
        if (s.unknownAxes.insert(std::string(name)).second) {
            Debug::LogError("Input axis \"" + std::string(name) + "\" is not set up");
        }
        out = 0.0f;
        return false;
    }
    return true;
}

}  // namespace

namespace detail {

// Touches only the queue, under its lock, so other threads may call it. Nothing shows until a
// BeginFrame applies the event.
void EnqueueInputEvent(InputEvent event) {
    State& s = S();
    std::lock_guard lock(s.queueMutex);
    s.queue.push_back(std::move(event));
}

}  // namespace detail

bool Input::GetKey(KeyCode key) { return Valid(key) && S().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Valid(key) && S().down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Valid(key) && S().up[Index(key)]; }
bool Input::anyKey() { return S().held.any(); }
bool Input::anyKeyDown() { return S().down.any(); }

// Mouse buttons are key codes and share the key bitsets, so anyKey and anyKeyDown count them too.
bool Input::GetMouseButton(int button) { return GetKey(MouseButtonKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseButtonKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseButtonKey(button)); }
Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0.0f}; }
Vector2 Input::mouseDelta() { return S().mouseDelta; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }

float Input::GetAxis(std::string_view axisName) {
    float v = 0.0f;
    ReadAxis(axisName, false, v);
    return v;
}

float Input::GetAxisRaw(std::string_view axisName) {
    float v = 0.0f;
    ReadAxis(axisName, true, v);
    return v;
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<std::size_t>(index)];
}

// This and inputString return references to live state that the next BeginFrame rewrites; copy
// what has to last longer.
const std::vector<Touch>& Input::touches() { return S().touches; }
const std::string& Input::inputString() { return S().text; }

void Input::SetPointerOverUIProvider(std::function<bool(int pointerId)> provider) { S().overUI = std::move(provider); }

bool Input::IsPointerOverUI(int pointerId) {
    const auto& provider = S().overUI;
    return provider ? provider(pointerId) : false;
}

void Input::BeginFrame() {
    State& s = S();
    const auto now = std::chrono::steady_clock::now();
    float dt = 0.0f;
    // The first call, and the first after Reset, has no earlier frame to measure from and runs
    // with 0 seconds, so the smoothed axes stand still.
    if (s.clockStarted) dt = std::chrono::duration<float>(now - s.lastFrame).count();
    s.clockStarted = true;
    s.lastFrame = now;
    BeginFrame(std::clamp(dt, 0.0f, kMaxFrameTime));
}

void Input::BeginFrame(float unscaledDeltaTime) {
    State& s = S();
    s.down.reset();
    s.up.reset();
    s.changed.reset();
    s.mouseDelta = Vector2::zero;
    s.scroll = Vector2::zero;
    s.text.clear();
    // Touches shown as ended last frame are gone; the rest start this frame at rest.
    std::erase_if(s.slots, [](const TouchSlot& slot) {
        return slot.touch.phase == TouchPhase::Ended || slot.touch.phase == TouchPhase::Canceled;
    });
    for (auto& slot : s.slots) {
        slot.touch.phase = TouchPhase::Stationary;
        slot.touch.deltaPosition = Vector2::zero;
        slot.changedThisFrame = false;
    }

    bool pending = false;
    {
        std::lock_guard lock(s.queueMutex);
        pending = !s.queue.empty();
    }
    // A deque allocates as it is made, so frames with no input make none.
    if (pending) {
        std::deque<InputEvent> events;
        {
            std::lock_guard lock(s.queueMutex);
            // Swapping keeps the lock short: producers can go on queueing while the events are
            // applied.
            events.swap(s.queue);
        }
        // Stops at the first event that must wait, and everything behind it waits as well to keep
        // the order. With A down, A up, B down queued, B goes down in the second frame, together
        // with A's release.
        std::size_t applied = 0;
        while (applied < events.size() && Apply(s, events[applied])) ++applied;
        if (applied < events.size()) {
            // Put the rest back in front of anything queued meanwhile, order kept.
            std::lock_guard lock(s.queueMutex);
            s.queue.insert(s.queue.begin(), std::make_move_iterator(events.begin() + static_cast<long>(applied)),
                           std::make_move_iterator(events.end()));
        }
    }

    // Rebuilt after the events, so a touch that ended or was cancelled is still listed for this
    // one frame.
    s.touches.clear();
    for (const auto& slot : s.slots) s.touches.push_back(slot.touch);

    // Smoothing comes after the events, so a key pressed this frame already counts: from rest with
    // dt 0.1, GetAxis reads 0.3. A negative time is taken as 0.
    const float dt = std::max(0.0f, unscaledDeltaTime);
    Smooth(s.horizontal, HorizontalRaw(s), dt);
    Smooth(s.vertical, VerticalRaw(s), dt);
}

void Input::Reset() {
    State& s = S();
    {
        std::lock_guard lock(s.queueMutex);
        s.queue.clear();
    }
    // Held keys are dropped silently: no GetKeyUp is reported for them, unlike with a ReleaseAll
    // event.
    s.held.reset();
    s.down.reset();
    s.up.reset();
    s.changed.reset();
    s.mouse = s.mouseDelta = s.scroll = Vector2::zero;
    s.mouseKnown = false;
    s.slots.clear();
    s.touches.clear();
    s.text.clear();
    s.horizontal = s.vertical = 0.0f;
    s.unknownAxes.clear();
    s.clockStarted = false;
}
