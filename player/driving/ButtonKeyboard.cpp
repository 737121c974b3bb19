/*
 * Invokes the click listeners of the Button on this object when the key goes down; without a
 * Button the key does nothing.
 */
#include "player/driving/ButtonKeyboard.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

void ButtonKeyboard::Update() {
    if (!Input::GetKeyDown(KeyCode)) return;
    if (Button* button = gameObject()->GetComponent<Button>()) button->onClick.Invoke();
}
