/*
 * Gathers the settings of a new room and sends them over the bus as one record. Enabling resets
 * the form and hides Rest; SelectSave stores the chosen path and shows Rest again. OnCreateClick
 * checks the path, the name, the player count and the save in that order, and a failed check
 * returns with the form still open. After the last check it hides the form, copies the settings to
 * the manager and dispatches the record, which the lobby state passes on to the upload.
 */
#include "online/session/ui/OnlinePlayCreateGamePopup.h"

#include <charconv>

#include "app/services/AnalyticsService.h"
#include "core/EventBus.h"
#include "core/events/StringEventArgs.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Waits.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "saves/SaveManager.h"

void OnlinePlayCreateGamePopup::OnEnable() {
    if (InputField* f = GameNameInputField.get()) f->SetText("");
    // Picks an option by its index; the player count itself is later parsed from that option's
    // caption.
    if (Dropdown* d = MaxPlayersDropdown.get()) d->SetValue(2);
    if (Toggle* t = UsePasswordToggle.get()) t->SetIsOn(false);
    if (Toggle* t = AllowModsToggle.get()) t->SetIsOn(false);
    if (InputField* f = PasswordInputField.get()) f->SetText("");
    // Called directly so that the mods toggle ends up off and locked, whether or not setting the
    // toggles above triggers the handler.
    OnUsePasswordChanged();
    if (Text* t = SlotSelectButtonText.get()) t->SetText("Select a save");
    SelectedSavePath.clear();
    ScrollToTop();
    if (GameObject* rest = Rest.get()) rest->SetActive(false);
}

void OnlinePlayCreateGamePopup::ScrollToTop() { StartCoroutine(ScrollToTopRoutine()); }

Routine OnlinePlayCreateGamePopup::ScrollToTopRoutine() {
    // The layout settles over two frames.
    co_await WaitForEndOfFrame{};
    co_await WaitForEndOfFrame{};
    // Vertical position 1 is the top of the content and 0 the bottom.
    if (ScrollRect* s = ScrollView.get()) s->SetNormalizedPosition({0, 1});
}

void OnlinePlayCreateGamePopup::OnUsePasswordChanged() {
    const bool password = UsePasswordToggle && UsePasswordToggle->isOn();
    Toggle* mods = AllowModsToggle.get();
    if (mods == nullptr) return;
    // Mods only in rooms with a password.
    if (!password) mods->SetIsOn(false);
    mods->SetInteractable(password);
}

void OnlinePlayCreateGamePopup::OnSaveSelect() {
    if (GameObject* popup = SelectSavePopup.get()) popup->SetActive(true);
}

void OnlinePlayCreateGamePopup::SelectSave(const std::string& name, const std::string& path) {
    if (Text* t = SlotSelectButtonText.get()) {
        // The name is shown literally, so a save called "<b>x</b>" keeps its tags as text instead
        // of turning bold.
        t->SetSupportRichText(false);
        t->SetText(name);
    }
    SelectedSavePath = path;
    Debug::Log("Select save: " + path);
    if (GameObject* rest = Rest.get()) rest->SetActive(true);
}

void OnlinePlayCreateGamePopup::OnCloseClick() {
    gameObject()->SetActive(false);
    AnalyticsService::LogEvent("create room popup: close clicked");
}

void OnlinePlayCreateGamePopup::OnCreateClick() {
    AnalyticsService::LogEvent("create room popup: on create clicked");
    Debug::Log("OnCreateClick");
    if (SelectedSavePath.empty()) return;
    const std::string name = GameNameInputField ? GameNameInputField->text() : std::string();
    if (name.empty()) {
        AnalyticsService::LogEvent("create room popup: name empty");
        ScrollToTop();
        return;
    }
    const std::string option = MaxPlayersDropdown ? MaxPlayersDropdown->captionText() : std::string();
    int maxPlayers = 0;
    const auto parsed = std::from_chars(option.data(), option.data() + option.size(), maxPlayers);
    // The whole caption must be a positive number: "8" passes, while "8 players", an empty caption
    // and "0" are refused. The end pointer check catches trailing text, which from_chars alone
    // accepts.
    if (parsed.ec != std::errc() || parsed.ptr != option.data() + option.size() || maxPlayers <= 0) {
        Debug::LogError("the player count option is not a number: " + option);
        return;
    }
    // Read before anything changes: a save that cannot be read leaves the form open and sends nothing.
    auto save = SaveManager::ReadLevelSave(SelectedSavePath);
    if (!save) {
        StringEventArgs error;
        error.Text = "The save cannot be read: " + save.error;
        EventBus::DispatchEvent("NewErrorMessage", error);
        return;
    }
    gameObject()->SetActive(false);
    const bool usePassword = UsePasswordToggle && UsePasswordToggle->isOn();
    const bool allowMods = AllowModsToggle && AllowModsToggle->isOn();
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    if (manager) {
        manager->GameName = name;
        manager->MaxPlayers = maxPlayers;
        manager->IsPrivate = usePassword;
        manager->AllowMods = allowMods;
    }
    CreateRoomEventArgs record;
    record.Name = name;
    // Without a manager the parsed count is used directly, so the record is still complete.
    record.MaxPlayers = static_cast<uint32_t>(manager ? manager->MaxPlayers : maxPlayers);
    record.UsePassword = usePassword;
    // Filled in whatever the toggle says; UsePassword tells the reader whether it counts.
    record.Password = PasswordInputField ? PasswordInputField->text() : std::string();
    record.SavePath = SelectedSavePath;
    record.MapName = save.value->MapName;
    record.CustomMapId = save.value->CustomMapId;
    record.CustomMapName = save.value->CustomMapName;
    record.AllowMods = allowMods;
    Debug::Log("send event create and join room");
    // Sent last, so listeners find the form hidden and the manager, if there is one, already
    // holding the same settings.
    EventBus::DispatchEvent("OnlinePlayCreateAndJoinRoom", record);
}
