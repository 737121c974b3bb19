/*
 * Keeps references to the form's widgets and, as its only plain state, the path of the chosen
 * save; the other settings stay in the widgets until OnCreateClick reads them.
 */
#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Dropdown;
class GameObject;
class InputField;
class ScrollRect;
class Text;
class Toggle;

// The host's form: room name, player count, password, mods, and the save the room starts with.
class OnlinePlayCreateGamePopup final : public Behaviour {
public:
    Ref<InputField> GameNameInputField;
    Ref<Dropdown> MaxPlayersDropdown;
    Ref<Toggle> UsePasswordToggle;
    Ref<InputField> PasswordInputField;
    Ref<Toggle> AllowModsToggle;
    Ref<Text> SlotSelectButtonText;
    // Empty from each enabling until SelectSave runs; OnCreateClick sends nothing while it is
    // empty.
    std::string SelectedSavePath;
    Ref<GameObject> SelectSavePopup;
    Ref<ScrollRect> ScrollView;
    Ref<GameObject> Rest;

    void OnUsePasswordChanged();
    void OnSaveSelect();
    void SelectSave(const std::string& name, const std::string& path);
    void OnCloseClick();
    void OnCreateClick();

    void OnEnable() override;

private:
    // Returns at once; the view moves only after the coroutine's two waits.
    void ScrollToTop();
    Routine ScrollToTopRoutine();
};
