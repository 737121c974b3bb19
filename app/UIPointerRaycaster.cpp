/*
 * Tells whether a pointer is over a control other than the given one, from the topmost UI hit; the
 * mouse is consulted only when there are no touches.
 */
#include "app/UIPointerRaycaster.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvents.h"

int UIPointerRaycaster::TouchCount() {
    const int touches = Input::touchCount();
    return touches > 0 ? touches : (Input::GetMouseButton(0) ? 1 : 0);
}

bool UIPointerRaycaster::IsOverOtherUI(const GameObject* target, const PointerEventData& pointer) {
    if (TouchCount() == 0) return false;
    const GameObject* first = UiEvents::RaycastAt(pointer.position);
    return first && first != target;
}
