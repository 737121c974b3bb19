/*
 * Combines the popup's visibility with the Escape key; a null or hidden popup gives false.
 */
#include "app/shell/PopupKeys.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

bool PopupKeys::EscapePressedOn(const GameObject* popup) {
    return popup && popup->activeInHierarchy() && Input::GetKeyDown(KeyCode::Escape);
}
