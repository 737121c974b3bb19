/*
 * Routes mouse, touch, wheel and keyboard input to widgets. The input hook runs ProcessInput,
 * which turns a frame's input into down, move and up calls. A press hit-tests the UI and stores a
 * PointerCapture under its pointer id; moves and the release then work from that capture and end
 * in the same widget calls (Click, Slide, Focus, Open) that other code can make directly. Focus,
 * the open dropdown and the captures share one static State, held through Ref so that a destroyed
 * widget reads as null. Handlers run in the middle of routing and may change that State.
 */
#include "engine/ui/UiEvents.h"

#include <unordered_map>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTraversal.h"

namespace {

// What one pointer's press landed on, made by PointerDownAt and erased when the pointer is
// released or cancelled. A press can concern a widget, a scroll view and a trigger at once, so all
// three are remembered.
struct PointerCapture {
    Ref<Selectable> pressed;   // widget the press started on
    Ref<ScrollRect> scroll;    // view a drag would move
    Ref<GameObject> trigger;   // nearest object with an EventTrigger: gets the drags
    bool triggerPressed = false;  // it also got the press (no widget took it)
    // Stays fixed during the press: the drag threshold is measured from here, while `last` follows
    // the pointer and gives the delta of a move.
    Vector2 downAt;
    Vector2 last;
    bool dragging = false;
};

// The focused field and the open dropdown can end their state on their own, so read them through
// focusedField() and LiveOpenDropdown(), which drop stale entries.
struct State {
    Ref<InputField> focused;
    Ref<Dropdown> open;
    std::unordered_map<int, PointerCapture> pointers;
};

State& S() {
    static State state;
    return state;
}

// Gives null when either the object or the component is missing; the widget calls take null and
// return false, so the *Named forms need no check of their own.
template <class T>
T* FindNamed(std::string_view name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
}

bool Usable(const Selectable* s) { return s != nullptr && s->IsInteractable(); }

// The hit object or the nearest parent with an enabled EventTrigger: it gets the pointer events a
// widget does not take.
GameObject* TriggerAbove(GameObject* hit) {
    // The climb starts at the hit object itself. An object whose triggers are all disabled is
    // passed over and the search goes on to its parent.
    for (Transform* t = hit ? hit->transform() : nullptr; t != nullptr; t = t->parent()) {
        for (const EventTrigger* trigger : t->gameObject()->GetComponents<EventTrigger>())
            if (trigger->isActiveAndEnabled()) return t->gameObject();
    }
    return nullptr;
}

void SendPointer(const Ref<GameObject>& target, PointerEvents::Kind kind, int pointerId, const Vector2& at,
                 const Vector2& delta = Vector2::zero) {
    GameObject* go = target.get();
    if (go == nullptr) return;
    PointerEventData e;
    e.pointerId = pointerId;
    e.position = at;
    e.delta = delta;
    PointerEvents::Send(*go, kind, e);
}

// Whether an object catches the pointer: an enabled raycast-target graphic or any widget.
bool CatchesPointer(const GameObject& go) {
    for (const Graphic* g : go.GetComponents<Graphic>())
        if (g->isActiveAndEnabled() && g->raycastTarget()) return true;
    // Being enabled is enough here, interactable or not: a widget that refuses input still hides
    // what lies under it from the pointer.
    for (const Selectable* s : go.GetComponents<Selectable>())
        if (s->isActiveAndEnabled()) return true;
    return false;
}

// Index of the option under the point, or -1 when the point is outside the list.
int OptionAt(const Dropdown& d, const Vector2& p) {
    for (int i = 0; i < int(d.options().size()); ++i)
        if (UiEvents::DropdownOptionRect(d, i).Contains(p)) return i;
    return -1;
}

// Returns the open dropdown after checking that it still is open. One that closed itself, or was
// hidden or disabled while expanded, is closed and forgotten here, so callers never see a stale
// list.
Dropdown* LiveOpenDropdown() {
    Dropdown* d = S().open.get();
    if (d != nullptr && (!d->isExpanded() || !d->isActiveAndEnabled())) {
        d->Hide();
        S().open = nullptr;
        return nullptr;
    }
    return d;
}

// Turns a position along the slider's direction into a value. With x 100 and width 200, a pointer
// at 150 is 0.25 of the way; RightToLeft makes that 0.75, which on a 0 to 10 slider gives 7.5.
// Beyond the ends the fraction is clamped, so the value rests at the minimum or maximum. A rect
// without size gives the minimum instead of dividing by zero.
void SlideTo(Slider& slider, const Vector2& p) {
    const RectTransform* rt = slider.rectTransform();
    if (rt == nullptr) return;
    const Rect r = rt->screenRect();
    float t = 0.0f;
    switch (slider.direction()) {
        case Slider::Direction::LeftToRight: t = r.width > 0 ? (p.x - r.x) / r.width : 0.0f; break;
        case Slider::Direction::RightToLeft: t = r.width > 0 ? 1.0f - (p.x - r.x) / r.width : 0.0f; break;
        case Slider::Direction::BottomToTop: t = r.height > 0 ? (p.y - r.y) / r.height : 0.0f; break;
        case Slider::Direction::TopToBottom: t = r.height > 0 ? 1.0f - (p.y - r.y) / r.height : 0.0f; break;
    }
    UiEvents::Slide(&slider, Mathf::Lerp(slider.minValue(), slider.maxValue(), Mathf::Clamp01(t)));
}

}  // namespace

// --- widgets ---------------------------------------------------------------------------------

bool UiEvents::Click(Button* button) {
    if (!Usable(button)) return false;
    button->onClick.Invoke();
    return true;
}

bool UiEvents::PointerDown(Button* button) {
    if (!Usable(button)) return false;
    // Set before the listeners run, so they already see the button as held. PointerUp relies on
    // this flag to let the release through if the button stops being interactable.
    button->pressed_ = true;
    button->onPointerDown.Invoke();
    return true;
}

bool UiEvents::PointerUp(Button* button) {
    // A release always reaches a pressed button, even one made non-interactable meanwhile, so
    // "held" states end.
    if (button == nullptr || (!button->pressed_ && !Usable(button))) return false;
    button->pressed_ = false;
    button->onPointerUp.Invoke();
    return true;
}

bool UiEvents::Click(Toggle* toggle) {
    if (!Usable(toggle)) return false;
    // True tells the caller that the click was delivered, not that the state changed, as a group
    // may hold the toggle on.
    toggle->SetIsOn(!toggle->isOn());
    return true;
}

bool UiEvents::Slide(Slider* slider, float value) {
    if (!Usable(slider)) return false;
    slider->SetValue(value);
    return true;
}

bool UiEvents::Focus(InputField* field) {
    if (!Usable(field)) return false;
    InputField* current = focusedField();
    // Focusing the focused field again must not end its edit: Type and Backspace come through here
    // for each call.
    if (current == field) return true;
    // The old field finishes its edit before the new one is marked, so two fields are not focused
    // together.
    if (current != nullptr) current->EndEdit();
    field->focused_ = true;
    S().focused = field;
    return true;
}

bool UiEvents::Type(InputField* field, std::string_view utf8) {
    if (!Focus(field)) return false;
    field->AppendTyped(utf8);
    return true;
}

bool UiEvents::Backspace(InputField* field) {
    if (!Focus(field)) return false;
    field->DeleteLastCharacter();
    return true;
}

bool UiEvents::Submit(InputField* field) {
    // Submitting a field that is not focused focuses it first, which also ends the edit of another
    // field.
    if (!Focus(field)) return false;
    field->EndEdit();
    S().focused = nullptr;
    return true;
}

InputField* UiEvents::focusedField() {
    InputField* f = S().focused.get();
    if (f != nullptr && !f->isFocused()) {
        S().focused = nullptr;  // the field ended its edit itself (hidden)
        return nullptr;
    }
    return f;
}

bool UiEvents::Open(Dropdown* dropdown) {
    if (!Usable(dropdown) || dropdown->options().empty()) return false;
    // At most one list is open at a time, since State has room for one; the other is closed before
    // this one is shown.
    if (Dropdown* other = LiveOpenDropdown(); other != nullptr && other != dropdown) other->Hide();
    dropdown->Show();
    S().open = dropdown;
    return true;
}

bool UiEvents::Choose(Dropdown* dropdown, int index) {
    if (!Usable(dropdown) || index < 0 || index >= int(dropdown->options().size())) return false;
    dropdown->Hide();
    // The list is closed and forgotten before the value is set, so code run by SetValue may open
    // another dropdown without its entry being cleared afterwards.
    if (S().open.get() == dropdown) S().open = nullptr;
    dropdown->SetValue(index);
    return true;
}

Dropdown* UiEvents::openDropdown() { return LiveOpenDropdown(); }

Rect UiEvents::DropdownOptionRect(const Dropdown& dropdown, int index) {
    const RectTransform* rt = dropdown.rectTransform();
    if (rt == nullptr) return Rect();
    const Rect r = rt->screenRect();
    // y grows upwards, so later options have lower y. For a widget at y 100 with height 30, option
    // 0 starts at y 70 and option 1 at y 40.
    return Rect(r.x, r.y - float(index + 1) * r.height, r.width, r.height);
}

bool UiEvents::Scroll(ScrollRect* scrollRect, const Vector2& wheelNotches) {
    if (scrollRect == nullptr || !scrollRect->isActiveAndEnabled()) return false;
    scrollRect->ScrollWheel(wheelNotches);
    return true;
}

bool UiEvents::ClickNamed(std::string_view objectName) {
    GameObject* go = GameObject::Find(objectName);
    if (go == nullptr) return false;
    // Button is looked for first; on an object with both, the toggle is not tried even if the
    // button refuses the click.
    if (auto* b = go->GetComponent<Button>()) return Click(b);
    if (auto* t = go->GetComponent<Toggle>()) return Click(t);
    return false;
}

bool UiEvents::TypeNamed(std::string_view name, std::string_view utf8) { return Type(FindNamed<InputField>(name), utf8); }
bool UiEvents::SubmitNamed(std::string_view name) { return Submit(FindNamed<InputField>(name)); }
bool UiEvents::SlideNamed(std::string_view name, float value) { return Slide(FindNamed<Slider>(name), value); }
bool UiEvents::ChooseNamed(std::string_view name, int index) { return Choose(FindNamed<Dropdown>(name), index); }

// --- hit testing -----------------------------------------------------------------------------

GameObject* UiEvents::RaycastAt(const Vector2& p) {
    const std::vector<UiNode> nodes = UiTraversal::Collect();
    // Nodes come in drawing order, so walking backwards meets the topmost first. The clip test
    // keeps parts scrolled out of a viewport from being hit. The result may be a child such as a
    // label, which is why callers look for the widget in its parents.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!it->clip.Contains(p) || !it->screenRect.Contains(p)) continue;
        if (CatchesPointer(*it->object)) return it->object;
    }
    return nullptr;
}

bool UiEvents::IsPointerOverUI(const Vector2& p) {
    // The list hangs below the widget's own rect, where RaycastAt would not find it, so it is
    // tested separately.
    if (Dropdown* d = LiveOpenDropdown(); d != nullptr && OptionAt(*d, p) >= 0) return true;
    return RaycastAt(p) != nullptr;
}

// --- pointer routing -------------------------------------------------------------------------

void UiEvents::PointerDownAt(const Vector2& p, int pointerId) {
    State& s = S();
    // An open list takes the press: an option is chosen, anywhere else just closes it.
    if (Dropdown* d = LiveOpenDropdown()) {
        const int option = OptionAt(*d, p);
        if (option >= 0) {
            Choose(d, option);
        } else {
            d->Hide();
            s.open = nullptr;
        }
        // No capture is left after an option is chosen, so the moves and release that follow with
        // this pointer id are ignored and cannot click what lay under the list.
        s.pointers.erase(pointerId);
        if (option >= 0) return;
        // A press outside the list also reaches what is under it (fall through).
    }
    PointerCapture cap;
    cap.downAt = cap.last = p;
    GameObject* hit = RaycastAt(p);
    Selectable* sel = hit ? hit->GetComponentInParent<Selectable>() : nullptr;
    // A widget that is not interactable counts as no widget: the press goes to the trigger above,
    // if there is one, and can still drag a scroll view.
    if (sel != nullptr && !sel->IsInteractable()) sel = nullptr;
    // Focus moves away from a field when the press lands anywhere else.
    if (InputField* f = focusedField(); f != nullptr && sel != f) {
        // Done before the pressed widget is told, so a button's onPointerDown listeners find the
        // edit already ended.
        f->EndEdit();
        s.focused = nullptr;
    }
    if (hit != nullptr) {
        cap.scroll = hit->GetComponentInParent<ScrollRect>();
        cap.trigger = TriggerAbove(hit);
        cap.triggerPressed = cap.trigger && sel == nullptr;
    }
    if (sel != nullptr) {
        cap.pressed = sel;
        if (auto* b = dynamic_cast<Button*>(sel)) PointerDown(b);
        if (auto* sl = dynamic_cast<Slider*>(sel)) SlideTo(*sl, p);
    }
    s.pointers[pointerId] = cap;
    // Sent last, once the capture is stored: if the handler causes a Reset, this press is cleared
    // with the rest instead of being stored after it.
    if (cap.triggerPressed) SendPointer(cap.trigger, PointerEvents::Kind::Down, pointerId, p);
}

void UiEvents::PointerMoveAt(const Vector2& p, int pointerId) {
    auto it = S().pointers.find(pointerId);
    // A pointer without a capture did not start its press here, or the press was consumed or
    // reset.
    if (it == S().pointers.end()) return;
    const Vector2 delta = p - it->second.last;
    it->second.last = p;
    if (delta != Vector2::zero) {
        // The trigger's handler may change the routing (a scene load resets it): look the press up again.
        const Ref<GameObject> trigger = it->second.trigger;
        SendPointer(trigger, PointerEvents::Kind::Drag, pointerId, p, delta);
        it = S().pointers.find(pointerId);
        if (it == S().pointers.end()) return;
    }
    PointerCapture& cap = it->second;
    // A slider keeps the pointer for the whole press, so moving it inside a scroll view never
    // scrolls the view.
    if (auto* sl = dynamic_cast<Slider*>(cap.pressed.get()); sl != nullptr && !cap.dragging) {
        SlideTo(*sl, p);
        return;
    }
    ScrollRect* sr = cap.scroll.get();
    if (sr == nullptr) return;
    // Pressed at (100, 100), a move to (100, 106) is 6 pixels and still a click; (100, 112) is 12,
    // above the threshold of 10, and starts the drag. That first step scrolls by the full 12 so
    // the content catches up with the pointer; later moves add their own delta.
    if (!cap.dragging && Vector2::Distance(p, cap.downAt) > kDragThreshold) {
        cap.dragging = true;
        // The press became a drag: the widget is let go without a click.
        if (auto* b = dynamic_cast<Button*>(cap.pressed.get())) PointerUp(b);
        cap.pressed = nullptr;
        sr->ScrollBy(p - cap.downAt);
        return;
    }
    if (cap.dragging) sr->ScrollBy(delta);
}

void UiEvents::PointerUpAt(const Vector2& p, int pointerId) {
    auto it = S().pointers.find(pointerId);
    if (it == S().pointers.end()) return;
    // Copied and erased before any handler runs, so handlers may reset the routing or start new
    // presses without touching what this release still needs.
    const PointerCapture cap = it->second;
    S().pointers.erase(it);
    if (cap.triggerPressed) SendPointer(cap.trigger, PointerEvents::Kind::Up, pointerId, p);
    Selectable* pressed = cap.pressed.get();
    if (pressed == nullptr || cap.dragging) return;
    GameObject* hit = RaycastAt(p);
    Selectable* over = hit ? hit->GetComponentInParent<Selectable>() : nullptr;
    // Compares the nearest widget above the hit, so a release on a button's caption counts as over
    // the button.
    const bool releasedOver = over == pressed;
    if (auto* b = dynamic_cast<Button*>(pressed)) {
        // A button hears the release wherever it happens, but clicks only when it happens over it;
        // the other widgets here act only on a release over them.
        PointerUp(b);
        if (releasedOver) Click(b);
    } else if (auto* t = dynamic_cast<Toggle*>(pressed)) {
        if (releasedOver) Click(t);
    } else if (auto* f = dynamic_cast<InputField*>(pressed)) {
        if (releasedOver) Focus(f);
    } else if (auto* d = dynamic_cast<Dropdown*>(pressed)) {
        if (releasedOver) Open(d);
    }
}

void UiEvents::ScrollAt(const Vector2& p, const Vector2& wheelNotches) {
    GameObject* hit = RaycastAt(p);
    if (hit == nullptr) return;
    // The trigger and the scroll view both get the wheel; one does not use it up for the other.
    if (GameObject* trigger = TriggerAbove(hit)) {
        PointerEventData e;
        e.position = p;
        e.scrollDelta = wheelNotches;
        PointerEvents::Send(*trigger, PointerEvents::Kind::Scroll, e);
    }
    Scroll(hit->GetComponentInParent<ScrollRect>(), wheelNotches);
}

void UiEvents::TypeText(std::string_view utf8) {
    if (InputField* f = focusedField()) Type(f, utf8);
}

void UiEvents::PressBackspace() {
    if (InputField* f = focusedField()) Backspace(f);
}

void UiEvents::PressSubmit() {
    if (InputField* f = focusedField()) Submit(f);
}

// --- engine glue -----------------------------------------------------------------------------

void UiEvents::ProcessInput() {
    // Comes before the routing because hit tests and sliders read screen rects.
    Canvas::ForceUpdateCanvases();
    const Vector2 mouse(Input::mousePosition());
    if (Input::GetMouseButtonDown(0)) PointerDownAt(mouse, -1);
    // Down, move, up in this order lets a press and release within one frame still click, and the
    // move on the release frame delivers the final position before the capture goes.
    if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) PointerMoveAt(mouse, -1);
    if (Input::GetMouseButtonUp(0)) PointerUpAt(mouse, -1);
    for (const Touch& t : Input::touches()) {
        switch (t.phase) {
            case TouchPhase::Began: PointerDownAt(t.position, t.fingerId); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: PointerMoveAt(t.position, t.fingerId); break;
            case TouchPhase::Ended:
                PointerMoveAt(t.position, t.fingerId);
                PointerUpAt(t.position, t.fingerId);
                break;
            case TouchPhase::Canceled:
                // What saw the press hears the finger go, or it would think it still down.
                if (const auto it = S().pointers.find(t.fingerId); it != S().pointers.end() && it->second.triggerPressed)
                    SendPointer(it->second.trigger, PointerEvents::Kind::Up, t.fingerId, t.position);
                S().pointers.erase(t.fingerId);
                break;
        }
    }
    if (const Vector2 wheel = Input::mouseScrollDelta(); wheel.x != 0.0f || wheel.y != 0.0f) ScrollAt(mouse, wheel);
    // Text goes in before Backspace and Enter, so with all three in one frame the last character
    // typed is removed and the remainder submitted.
    if (!Input::inputString().empty()) TypeText(Input::inputString());
    if (Input::GetKeyDown(KeyCode::Backspace)) PressBackspace();
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) PressSubmit();
}

CallbackToken UiEvents::Install() {
    // Negative ids ask about the mouse; a finger that is not among the current touches is over
    // nothing.
    Input::SetPointerOverUIProvider([](int pointerId) {
        if (pointerId < 0) return IsPointerOverUI(Vector2(Input::mousePosition()));
        for (const Touch& t : Input::touches())
            if (t.fingerId == pointerId) return IsPointerOverUI(t.position);
        return false;
    });
    // Held by shared_ptr so that the lambda owning both hook tokens can be copied.
    auto input = std::make_shared<CallbackToken>(Engine::AddInputHook([] { ProcessInput(); }));
    auto reset = std::make_shared<CallbackToken>(Engine::AddResetHook([] { Reset(); }));
    return CallbackToken([input, reset] {
        input->Reset();
        reset->Reset();
        Input::SetPointerOverUIProvider(nullptr);
        // State is static and outlives the token, so it is emptied here or a later Install would
        // start with old captures.
        Reset();
    });
}

// Drops the references without ending edits, closing lists or sending releases.
void UiEvents::Reset() {
    S().focused = nullptr;
    S().open = nullptr;
    S().pointers.clear();
}
