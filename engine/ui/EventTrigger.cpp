/*
 * Fans one event out to the triggers on a single object, turning the Kind into the matching
 * virtual call.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/scene/GameObject.h"

int PointerEvents::Send(GameObject& target, Kind kind, const PointerEventData& data) {
    int count = 0;
    for (EventTrigger* t : target.GetComponents<EventTrigger>()) {
        if (!t->isActiveAndEnabled()) continue;
        // Counted before the call, so a trigger whose handler is the empty default still counts; 0
        // means that no enabled trigger was there.
        ++count;
        switch (kind) {
            case Kind::Click: t->OnPointerClick(data); break;
            case Kind::Down: t->OnPointerDown(data); break;
            case Kind::Up: t->OnPointerUp(data); break;
            case Kind::Enter: t->OnPointerEnter(data); break;
            case Kind::Exit: t->OnPointerExit(data); break;
            // The selection handlers take the base form, so they see data only as BaseEventData.
            case Kind::Select: t->OnSelect(data); break;
            case Kind::UpdateSelected: t->OnUpdateSelected(data); break;
            case Kind::BeginDrag: t->OnBeginDrag(data); break;
            case Kind::Drag: t->OnDrag(data); break;
            case Kind::EndDrag: t->OnEndDrag(data); break;
            case Kind::Scroll: t->OnScroll(data); break;
        }
    }
    return count;
}
