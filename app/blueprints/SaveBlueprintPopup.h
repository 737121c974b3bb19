#pragma once

#include <string>
#include <string_view>

#include "app/blueprints/FreedCursor.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class InputField;

// The form that names and describes the lifted machine before it is saved as a blueprint. The
// name keeps to AllowedCharacters, lower case; an existing name asks before it is overwritten.
class SaveBlueprintPopup final : public Behaviour {
public:
    static constexpr std::string_view kDefaultCharacters = "abcdefghijklmnopqrstuv1234567890 ";

    Ref<InputField> BlueprintName;
    Ref<InputField> Description;
    Ref<InputField> Author;
    std::string AllowedCharacters{kDefaultCharacters};
    Ref<GameObject> SurePopup;  // "overwrite?"
    Ref<GameObject> DarkBack;

    // Lower case (ASCII), without leading spaces, only `allowed` characters; `trimEnd` also drops
    // trailing spaces (while typing one is kept, or no second word could be typed).
    static std::string CleanName(std::string_view text, std::string_view allowed, bool trimEnd);

    void ShowPopup();
    void Close();
    // Bound to the name field.
    void OnNameValueChanged(const std::string& text);
    // Saves at once under a new name, asks first under an existing one; a name that cannot be a
    // file name is refused with the reason.
    void OnSaveClick();
    // Hands the form to the gravity tool ("SaveBlueprint") and closes.
    void SaveAnyway();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // The name as it will be saved; empty, with the reason shown, when it cannot be.
    std::string CheckedName() const;

    FreedCursor cursor_;  // free while open
};
