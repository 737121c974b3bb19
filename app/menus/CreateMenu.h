#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class InputField;
class Text;
class Toggle;

// Names a new level and starts it on the world chosen in the world menu: an empty level, or for the
// big world without "empty" a copy of the example level under the new name.
class CreateMenu final : public Behaviour {
public:
    static constexpr std::string_view kNoFreeName = "TryAnotherName";

    Ref<InputField> GameNameInput;
    Ref<Text> ErrorMessage;
    Ref<GameObject> ErrorPopup, DarkPanel, LoadingScreen, SelectWorldCanvas, CustomMapsCanvas;
    Ref<Toggle> EmptyToggle;

    void OnEnable() override;
    void Update() override;

    void OnCreateClicked();
    void ShowError(const std::string& text);
    void CloseError();
    void OnEmptyToggleChanged(bool on);
    void OnBack();

    // A slot of that name exists (in either form, any version), compared exactly with slot names.
    static bool SaveNameExists(std::string_view name);
    // The chosen world's name (a custom map's id) followed by the first of 0..999 no slot has.
    static std::string MakeDefaultName();
};
