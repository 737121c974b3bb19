/*
 * Tracks where each pointer was last seen and uses that to tell a two-finger pinch from a plain
 * drag. OnPointerDown enters a pointer, OnDrag moves it on and OnPointerUp removes it, so the map
 * also says which fingers belong to this object. The Transform overloads pass on to the GameObject
 * ones.
 */
#include "player/touch/EventListener.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// Reusing the component keeps the handlers of an object together on one listener. obj must not be
// null.
EventListener* EventListener::Get(GameObject* obj) {
    EventListener* l = obj->GetComponent<EventListener>();
    return l ? l : obj->AddComponent<EventListener>();
}
EventListener* EventListener::Get(Transform* t) { return Get(t->gameObject()); }

void EventListener::AddClick(Transform* t, PointerHandler h) { AddClick(t->gameObject(), std::move(h)); }
void EventListener::AddDown(Transform* t, PointerHandler h) { AddDown(t->gameObject(), std::move(h)); }
void EventListener::AddUp(Transform* t, PointerHandler h) { AddUp(t->gameObject(), std::move(h)); }
void EventListener::AddEnter(Transform* t, PointerHandler h) { AddEnter(t->gameObject(), std::move(h)); }
void EventListener::AddExit(Transform* t, PointerHandler h) { AddExit(t->gameObject(), std::move(h)); }
void EventListener::AddSelect(Transform* t, BaseHandler h) { AddSelect(t->gameObject(), std::move(h)); }
void EventListener::AddUpdateSelect(Transform* t, BaseHandler h) { AddUpdateSelect(t->gameObject(), std::move(h)); }
void EventListener::AddDragBegin(Transform* t, PointerHandler h) { AddDragBegin(t->gameObject(), std::move(h)); }
void EventListener::AddDrag(Transform* t, PointerHandler h) { AddDrag(t->gameObject(), std::move(h)); }
void EventListener::AddDragEnd(Transform* t, PointerHandler h) { AddDragEnd(t->gameObject(), std::move(h)); }
void EventListener::AddPinch(Transform* t, PinchHandler h) { AddPinch(t->gameObject(), std::move(h)); }

void EventListener::OnPointerDown(const PointerEventData& e) {
    pointers_[e.pointerId] = e.position;
    Call(onDown, e);
}

void EventListener::OnPointerUp(const PointerEventData& e) {
    pointers_.erase(e.pointerId);
    Call(onUp, e);
}

void EventListener::OnDrag(const PointerEventData& e) {
    Vector2 oldPos[2], newPos[2];
    int collected = 0;
    if (Input::touchCount() > 1) {
        // Only fingers that went down on this object take part.
        for (const Touch& t : Input::touches()) {
            if (collected == 2) break;
            // Relies on finger ids and pointer ids sharing one numbering.
            const auto it = pointers_.find(t.fingerId);
            if (it == pointers_.end()) continue;
            oldPos[collected] = it->second;
            newPos[collected] = t.position;
            ++collected;
        }
    }
    // Must come after the loop: done earlier, this finger's old position would already be the new
    // one and its movement would drop out of the pinch.
    pointers_[e.pointerId] = e.position;
    // Without a pinch handler a two-finger drag is still reported as a drag.
    if (collected == 2 && onPinch) {
        // Fingers going from 100 to 150 pixels apart give 50 x -0.012 = -0.6.
        const float pinch =
            (Vector2::Distance(newPos[0], newPos[1]) - Vector2::Distance(oldPos[0], oldPos[1])) * kPinchPerPixel;
        onPinch(e, pinch);
        return;
    }
    Call(onDrag, e);
}

void EventListener::OnScroll(const PointerEventData& e) {
    if (onPinch) onPinch(e, e.scrollDelta.y * kPinchPerScroll);
}
