/*
 * Gives an Escape press to the first shown panel that asks, by remembering the frame of the last
 * one handed out.
 */
#include "app/menus/MenuKeys.h"

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace {
// -1 stands for no press taken yet.
int gTakenOnFrame = -1;
}  // namespace

bool MenuKeys::BackPressedOn(const GameObject* panel) {
    // Frame numbers start again after a reset of the engine.
    static const CallbackToken reset = Engine::AddResetHook([] { gTakenOnFrame = -1; });
    if (!panel || !panel->activeInHierarchy() || !Input::GetKeyDown(KeyCode::Escape)) return false;
    if (gTakenOnFrame == Time::frameCount()) return false;
    gTakenOnFrame = Time::frameCount();
    return true;
}
