#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerEventData.h"

class GameObject;

// Receives the pointer and selection events of its own object. Subclasses override what they
// need; the defaults ignore the event.
class EventTrigger : public Behaviour {
public:
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnSelect(const BaseEventData&) {}
    virtual void OnUpdateSelected(const BaseEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
};

// Delivers one event to every enabled EventTrigger of an object (the pointer router and tests).
class PointerEvents {
public:
    enum class Kind { Click, Down, Up, Enter, Exit, Select, UpdateSelected, BeginDrag, Drag, EndDrag, Scroll };
    // Returns how many triggers received it.
    static int Send(GameObject& target, Kind kind, const PointerEventData& data);
};
