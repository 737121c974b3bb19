#pragma once

class GameObject;

namespace PopupKeys {

// True once when Escape goes down while `popup` is shown: the popup's own back button.
bool EscapePressedOn(const GameObject* popup);

}  // namespace PopupKeys
