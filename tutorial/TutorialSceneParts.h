#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/scene/Ref.h"
#include "tutorial/TutorialControl.h"

class GameObject;
class Transform;
class TutorialHand;

// What the build scene hands the tutorial: its own panel's parts, the player and the on-screen
// controls. Controls the script names are found by name when a step needs them; the finder gives the
// inventory's item buttons ("DriverSeat", "Engine", "Wheel").
struct TutorialSceneParts {
    Ref<GameObject> TutorialPanel;
    Ref<GameObject> TapButton;
    Ref<TutorialHand> HandAnimation;
    Ref<GameObject> TutorialSlider;
    Ref<GameObject> Arrow;        // the cell marker
    Ref<GameObject> ArrowSimple;  // the pointer
    Ref<GameObject> MoveJoystick;  // none: found by these names when the script starts
    Ref<GameObject> LookTouchpad;
    std::string MoveJoystickName, LookTouchpadName;
    Ref<Transform> PlayerTransform;
    std::function<GameObject*(const std::string& itemType)> ItemButton;
    // The scene's object name of a control the script names otherwise (none: the same name).
    std::map<std::string, std::string> ObjectNames;
    // Controls found otherwise than by a unique name (a popup's children).
    std::map<std::string, std::function<GameObject*()>> Finders;

    TutorialControl Control(const std::string& name) const {
        const auto it = ObjectNames.find(name);
        const auto finder = Finders.find(name);
        return {it == ObjectNames.end() ? name : it->second, finder == Finders.end() ? nullptr : finder->second};
    }
    TutorialControl Item(const std::string& itemType) const;
};
