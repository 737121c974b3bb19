/*
 * Turns the pause press into one of three results: a popup deals with it, an open menu dialog
 * closes, or the menu is toggled. Update reads the press and makes that choice. When a popup has
 * it, LateUpdate looks again once the frame's updates have run and closes a popup that is still
 * open. The flags carry this between the two calls and into the next frame, so one press does not
 * both close a popup and open the menu.
 */
#include "app/ingame/MenuPresenter.h"

#include <string_view>

#include "app/DependencyInjector.h"
#include "app/ingame/MenuElements.h"
#include "engine/input/ActionEvent.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchControls.h"
#include "player/input/SmartInputManager.h"

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool IsPopup(std::string_view name) {
    return EndsWith(name, "Popup") || EndsWith(name, "DarkBack") || EndsWith(name, "DarkPanel");
}

// A shown popup anywhere under `at` (a form opened from a tool's panel sits inside that panel).
bool ShownPopupUnder(const Transform& at, const GameObject* menu) {
    for (int i = 0; i < at.childCount(); ++i) {
        const GameObject* child = at.GetChild(i)->gameObject();
        // An inactive child is skipped with its whole subtree, so an active popup below a hidden
        // parent does not count.
        if (child == menu || !child->activeSelf()) continue;
        if (IsPopup(child->name()) || ShownPopupUnder(*child->transform(), menu)) return true;
    }
    return false;
}

}  // namespace

bool MenuPresenter::OtherPopupOpen() const {
    if (const Transform* root = PopupsRoot.get(); root && ShownPopupUnder(*root, Menu.get())) return true;
    const DependencyInjector* injector = Injector.get();
    const GameObject* tools = injector ? injector->GravityToolGUI.get() : nullptr;
    return tools && tools->activeSelf() && ShownPopupUnder(*tools->transform(), Menu.get());
}

void MenuPresenter::Update() {
    const bool touch =
        TouchControls::Exists(kPauseAction) && TouchControls::GetButton(kPauseAction, ActionEvent::Down);
    if (!Input::GetKeyDown(KeyCode::Escape) && !touch) return;
    // A popup that was open when the frame began takes this press (it closes itself).
    if (popupWasOpen_ || OtherPopupOpen()) {
        // Only the key is handed on to LateUpdate; a touch press is dropped while a popup is open.
        escapeTaken_ = Input::GetKeyDown(KeyCode::Escape);
        return;
    }
    if (IsShown) {
        if (MenuElements* elements = Elements.get(); elements && elements->CloseOpenDialog()) return;
    }
    Pause();
}

// A popup that does not close itself on Escape is closed by its own close button.
void MenuPresenter::CloseOpenPopup() {
    Transform* root = PopupsRoot.get();
    if (!root) return;
    // Later siblings are tried first, and the search ends after one button is invoked. A popup
    // without a matching button is passed over.
    for (int i = root->childCount() - 1; i >= 0; --i) {
        GameObject* child = root->GetChild(i)->gameObject();
        if (child == Menu.get() || !child->activeSelf() || !EndsWith(child->name(), "Popup")) continue;
        for (Button* button : child->GetComponentsInChildren<Button>()) {
            const std::string_view name = button->gameObject()->name();
            if (name == "Close" || EndsWith(name, "CloseButton")) {
                button->onClick.Invoke();
                return;
            }
        }
    }
}

void MenuPresenter::LateUpdate() {
    if (escapeTaken_ && OtherPopupOpen()) CloseOpenPopup();
    escapeTaken_ = false;
    // Recorded after the closing above, so a popup closed in this frame does not hold back the
    // next press.
    popupWasOpen_ = OtherPopupOpen();
}

void MenuPresenter::Pause() {
    IsShown = !IsShown;
    if (IsShown) OnShowMenu();
    else OnHideMenu();
}

void MenuPresenter::OnShowMenu() {
    if (GameObject* menu = Menu.get()) menu->SetActive(true);
    const bool online = MenuElements::InOnlineRoom && MenuElements::InOnlineRoom();
    if (!online) Time::SetTimeScale(0.0f);
    if (SmartInputManager* input = InputManager.get()) {
        // Pause() is called for both directions, so the current state is checked first. The cursor
        // lock must be read before UnblockCursor, or hiding the menu would not know to restore it.
        if (!input->gameIsPaused()) input->Pause();
        relockCursor_ = input->cursorBlocked();
        input->UnblockCursor();
    }
}

void MenuPresenter::OnHideMenu() {
    Time::SetTimeScale(1.0f);
    if (GameObject* menu = Menu.get()) menu->SetActive(false);
    if (SmartInputManager* input = InputManager.get()) {
        if (input->gameIsPaused()) input->Pause();
        if (relockCursor_) input->BlockCursor();
        relockCursor_ = false;
    }
}
