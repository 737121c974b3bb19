#pragma once

#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class DependencyInjector;
class GameObject;
class MenuElements;
class SmartInputManager;
class Transform;

// Opens and closes the in-game menu with the pause action (Escape, or the touch "Pause" button) and
// stops time while it is open (never online). Escape first closes whatever popup or dialog is open.
class MenuPresenter final : public Behaviour {
public:
    static constexpr const char* kPauseAction = "Pause";

    Ref<GameObject> Menu;
    Ref<MenuElements> Elements;
    Ref<SmartInputManager> InputManager;
    // The popups that take Escape themselves: shown objects under PopupsRoot (but Menu) or under the
    // gravity tool's panel (its blueprint form) whose names end in "Popup", "DarkBack" or "DarkPanel".
    // A direct child of PopupsRoot that does not close itself on Escape is closed by its button named
    // "Close" or ending in "CloseButton".
    Ref<Transform> PopupsRoot;
    Ref<DependencyInjector> Injector;
    bool IsShown = false;

    void Update() override;
    void LateUpdate() override;
    void Pause();
    void OnShowMenu();
    void OnHideMenu();
    bool OtherPopupOpen() const;
    void CloseOpenPopup();

private:
    bool popupWasOpen_ = false;  // at the end of the last frame: a popup that closes itself on this press
    bool relockCursor_ = false;
    bool escapeTaken_ = false;  // Escape went to a popup this frame
};
