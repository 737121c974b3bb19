#include "app/ingame/MenuPresenter.h"

#include <string_view>

#include "app/ingame/MenuElements.h"
#include "engine/input/ActionEvent.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/TouchControls.h"
#include "player/input/SmartInputManager.h"

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

bool MenuPresenter::OtherPopupOpen() const {
    const Transform* root = PopupsRoot.get();
    if (!root) return false;
    for (int i = 0; i < root->childCount(); ++i) {
        const GameObject* child = root->GetChild(i)->gameObject();
        if (child == Menu.get() || !child->activeSelf()) continue;
        const std::string_view name = child->name();
        if (EndsWith(name, "Popup") || EndsWith(name, "DarkBack") || EndsWith(name, "DarkPanel")) return true;
    }
    return false;
}

void MenuPresenter::Update() {
    const bool touch =
        TouchControls::Exists(kPauseAction) && TouchControls::GetButton(kPauseAction, ActionEvent::Down);
    if (!Input::GetKeyDown(KeyCode::Escape) && !touch) return;
    // A popup that was open when the frame began takes this press (it closes itself).
    if (popupWasOpen_ || OtherPopupOpen()) return;
    if (IsShown) {
        if (MenuElements* elements = Elements.get(); elements && elements->CloseOpenDialog()) return;
    }
    Pause();
}

void MenuPresenter::LateUpdate() { popupWasOpen_ = OtherPopupOpen(); }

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
