/*
 * Runs the save form from typing to the event that asks for the save. The name is cleaned on every
 * change of the field and once more, with the end trimmed, by CheckedName when the form is sent.
 * OnSaveClick stops at the overwrite question if the file exists and otherwise goes on to
 * SaveAnyway, which gathers the fields, closes the form and sends a SaveBlueprint event. The
 * author's name is kept in the preferences between openings.
 */
#include "app/blueprints/SaveBlueprintPopup.h"

#include "app/menus/MenuKeys.h"
#include "core/EventBus.h"
#include "core/events/BlueprintSavedEventArgs.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "saves/SaveManager.h"

// With the default characters and trimEnd, "  Big Car! " becomes "big car": the leading spaces are
// skipped, the capitals lowered, the "!" dropped and the last space trimmed. A space that follows
// nothing but dropped characters counts as leading too, because out is still empty.
std::string SaveBlueprintPopup::CleanName(std::string_view text, std::string_view allowed, bool trimEnd) {
    std::string out;
    for (const char raw : text) {
        const char c = (raw >= 'A' && raw <= 'Z') ? char(raw - 'A' + 'a') : raw;
        if (c == ' ' && out.empty()) continue;
        if (allowed.find(c) != std::string_view::npos) out.push_back(c);
    }
    if (trimEnd)
        while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void SaveBlueprintPopup::Awake() {
    if (InputField* name = BlueprintName.get())
        name->onValueChanged.AddListener(this, [this](const std::string& text) { OnNameValueChanged(text); });
}

// Each opening starts with an empty name and description and the stored author. The texts are set
// without notifying, so OnNameValueChanged does not run for them.
void SaveBlueprintPopup::OnEnable() {
    if (InputField* author = Author.get()) author->SetTextWithoutNotify(PlayerPrefs::GetString("Author", ""));
    if (InputField* name = BlueprintName.get()) name->SetTextWithoutNotify("");
    if (InputField* description = Description.get()) description->SetTextWithoutNotify("");
    if (GameObject* sure = SurePopup.get()) sure->SetActive(false);
}

void SaveBlueprintPopup::Update() {
    // Escape closes the question first, then the form.
    if (GameObject* sure = SurePopup.get(); sure && MenuKeys::BackPressedOn(sure)) sure->SetActive(false);
    else if (MenuKeys::BackPressedOn(gameObject())) Close();
}

void SaveBlueprintPopup::ShowPopup() {
    if (GameObject* back = DarkBack.get()) back->SetActive(true);
    gameObject()->SetActive(true);
    cursor_.Free();
}

void SaveBlueprintPopup::Close() {
    if (GameObject* sure = SurePopup.get()) sure->SetActive(false);
    if (GameObject* back = DarkBack.get()) back->SetActive(false);
    gameObject()->SetActive(false);
    cursor_.Restore();
}

void SaveBlueprintPopup::OnNameValueChanged(const std::string& text) {
    InputField* field = BlueprintName.get();
    if (!field) return;
    std::string clean = CleanName(text, AllowedCharacters, false);
    // Writing back without notifying keeps this handler from calling itself, and text that is
    // clean already is not touched.
    if (clean != text) field->SetTextWithoutNotify(std::move(clean));
}

std::string SaveBlueprintPopup::CheckedName() const {
    const InputField* field = BlueprintName.get();
    const std::string name = CleanName(field ? field->text() : std::string(), AllowedCharacters, true);
    // The same test the save service makes, before anything is asked or sent.
    if (const std::string problem = SaveManager::BlueprintNameProblem(name); !problem.empty()) {
        SaveManager::ReportError(problem);
        return {};
    }
    return name;
}

void SaveBlueprintPopup::OnSaveClick() {
    const std::string name = CheckedName();
    if (name.empty()) return;
    const auto path = SaveManager::GetBlueprintPath(name);
    // A name for which the service gives no path is treated as new and goes on to SaveAnyway.
    if (path && Files::Exists(*path)) {
        if (GameObject* sure = SurePopup.get()) sure->SetActive(true);
        return;
    }
    SaveAnyway();
}

void SaveBlueprintPopup::SaveAnyway() {
    // The name is read and checked again, not handed over from OnSaveClick, since this method can
    // be called by itself and the field may have changed while the question was open.
    const std::string name = CheckedName();
    if (name.empty()) return;
    BlueprintSavedEventArgs args;
    args.BlueprintName = name;
    args.Author = Author.get() ? Author->text() : std::string();
    args.Description = Description.get() ? Description->text() : std::string();
    // Stored before the form closes, so that the next OnEnable finds this author.
    PlayerPrefs::SetString("Author", args.Author);
    Close();
    EventBus::DispatchEvent("SaveBlueprint", args);
}
