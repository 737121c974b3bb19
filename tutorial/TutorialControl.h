#pragma once

#include <functional>
#include <string>

class Button;
class GameObject;
class TouchControl;

// A control the script names: found when a step needs it (a popup's buttons exist only while it is
// shown), by a finder the composition hands over or else by object name. None found: the step
// logs it and stays.
struct TutorialControl {
    std::string Name;
    std::function<GameObject*()> Finder;

    GameObject* Find() const;
    Button* FindButton() const;
    // A button of the touch-controls kit, by its name.
    TouchControl* FindTouch() const;
};

// Helpers shared by the hint steps and the tap triggers.
namespace TutorialControls {
void SetShown(GameObject* object, bool shown);
// Lays `overlay` (a widget of a full-screen panel) over `control`'s place on the screen.
void MoveOver(GameObject& overlay, const GameObject& control);
// Operates a touch-control button once: held from the next frame, released the frame after.
void TapOnce(TouchControl& control);
}  // namespace TutorialControls
