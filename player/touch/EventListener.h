/*
 * Gives an object one replaceable callback per pointer or selection event. The static Add calls
 * find or create the listener through Get and fill a slot; the overridden event methods later call
 * that slot if it is set. Dragging and scrolling need more than a plain pass-on and are worked out
 * in the source file, with pointers_ as the state shared between down, drag and up.
 */
#pragma once
#include <functional>
#include <map>

#include "engine/math/Vector2.h"
#include "engine/ui/EventTrigger.h"

// The Transform overloads are defined in the source file because they call into Transform, which
// is only declared here.
class GameObject;
class Transform;

// Hands each pointer event of its object to the one handler registered for it, and reads a
// two-finger drag (or mouse-wheel scrolling) as a pinch: -0.012 per pixel the fingers spread,
// -0.2 per scroll notch up.
class EventListener final : public EventTrigger {
public:
    using PointerHandler = std::function<void(const PointerEventData&)>;
    using BaseHandler = std::function<void(const BaseEventData&)>;
    using PinchHandler = std::function<void(const PointerEventData&, float pinch)>;

    // Both factors are negative, so spreading the fingers and scrolling up push the same way: 50
    // pixels of spread and three notches up each give -0.6.
    static constexpr float kPinchPerPixel = -0.012f;
    static constexpr float kPinchPerScroll = -0.2f;

    // An empty slot means the event is ignored.
    PointerHandler onClick, onDown, onEnter, onExit, onUp, onDragBegin, onDrag, onDragEnd;
    BaseHandler onSelect, onUpdateSelect;
    // While set, it takes two-finger drags away from onDrag.
    PinchHandler onPinch;

    // The object's listener, added when it has none.
    static EventListener* Get(GameObject* obj);
    static EventListener* Get(Transform* t);

    // Adding replaces: a second AddClick on the same object drops the first handler. An empty
    // handler clears the slot, which also switches off events that have no Remove call.
    static void AddClick(GameObject* obj, PointerHandler h) { Get(obj)->onClick = std::move(h); }
    static void AddDown(GameObject* obj, PointerHandler h) { Get(obj)->onDown = std::move(h); }
    static void AddUp(GameObject* obj, PointerHandler h) { Get(obj)->onUp = std::move(h); }
    static void AddEnter(GameObject* obj, PointerHandler h) { Get(obj)->onEnter = std::move(h); }
    static void AddExit(GameObject* obj, PointerHandler h) { Get(obj)->onExit = std::move(h); }
    static void AddSelect(GameObject* obj, BaseHandler h) { Get(obj)->onSelect = std::move(h); }
    static void AddUpdateSelect(GameObject* obj, BaseHandler h) { Get(obj)->onUpdateSelect = std::move(h); }
    static void AddDragBegin(GameObject* obj, PointerHandler h) { Get(obj)->onDragBegin = std::move(h); }
    static void AddDrag(GameObject* obj, PointerHandler h) { Get(obj)->onDrag = std::move(h); }
    static void AddDragEnd(GameObject* obj, PointerHandler h) { Get(obj)->onDragEnd = std::move(h); }
    static void AddPinch(GameObject* obj, PinchHandler h) { Get(obj)->onPinch = std::move(h); }
    static void AddClick(Transform* t, PointerHandler h);
    static void AddDown(Transform* t, PointerHandler h);
    static void AddUp(Transform* t, PointerHandler h);
    static void AddEnter(Transform* t, PointerHandler h);
    static void AddExit(Transform* t, PointerHandler h);
    static void AddSelect(Transform* t, BaseHandler h);
    static void AddUpdateSelect(Transform* t, BaseHandler h);
    static void AddDragBegin(Transform* t, PointerHandler h);
    static void AddDrag(Transform* t, PointerHandler h);
    static void AddDragEnd(Transform* t, PointerHandler h);
    static void AddPinch(Transform* t, PinchHandler h);
    // Clears the slot but leaves the component in place. Since it goes through Get, an object
    // without a listener gets one.
    static void RemoveClick(GameObject* obj) { Get(obj)->onClick = nullptr; }
    static void RemoveDown(GameObject* obj) { Get(obj)->onDown = nullptr; }
    static void RemoveUp(GameObject* obj) { Get(obj)->onUp = nullptr; }
    static void RemoveDrag(GameObject* obj) { Get(obj)->onDrag = nullptr; }
    static void RemovePinch(GameObject* obj) { Get(obj)->onPinch = nullptr; }

    void OnPointerClick(const PointerEventData& e) override { Call(onClick, e); }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override { Call(onEnter, e); }
    void OnPointerExit(const PointerEventData& e) override { Call(onExit, e); }
    void OnSelect(const BaseEventData& e) override {
        // Call takes pointer handlers, so the two selection events test their slot themselves.
        if (onSelect) onSelect(e);
    }
    void OnUpdateSelected(const BaseEventData& e) override {
        if (onUpdateSelect) onUpdateSelect(e);
    }
    void OnBeginDrag(const PointerEventData& e) override { Call(onDragBegin, e); }
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override { Call(onDragEnd, e); }
    void OnScroll(const PointerEventData& e) override;

private:
    static void Call(const PointerHandler& h, const PointerEventData& e) {
        // Calling an empty std::function would throw std::bad_function_call.
        if (h) h(e);
    }
    // An entry goes in on down and out on up; OnDrag also adds one for a pointer it has not seen.
    std::map<int, Vector2> pointers_;  // last known screen position by pointer id
};
