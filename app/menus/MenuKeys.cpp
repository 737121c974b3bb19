#include "app/menus/MenuKeys.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

bool MenuKeys::BackPressedOn(const GameObject* panel) {
    static int takenOnFrame = -1;
    if (!panel || !panel->activeInHierarchy() || !Input::GetKeyDown(KeyCode::Escape)) return false;
    if (takenOnFrame == Time::frameCount()) return false;
    takenOnFrame = Time::frameCount();
    return true;
}
