#pragma once

class GameObject;

namespace MenuKeys {

// True when Escape went down this frame, `panel` is shown, and no other panel took this press yet:
// one press leads back one screen, whichever panel's update runs first.
bool BackPressedOn(const GameObject* panel);

}  // namespace MenuKeys
