/*
 * Carries out what the in-game menu's controls ask for: settings, saving, leaving, exporting and
 * the community links. OnEnable copies the current settings into the controls while ControlsReady
 * is false, so that handlers checking the flag ignore changes made by the filling. Panels exclude
 * one another through HideAllPanels, while dialogs lie over them and share DarkPanel. A save parks
 * its follow-up action in AfterSave, may stop at the unsafe-save question, and ends in
 * OnSaveComplete, which runs the action only on success. Physics changes also go out on the event
 * bus.
 */
#include "app/ingame/MenuElements.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/blueprints/SaveProgressScreen.h"
#include "app/ingame/MenuElementsEventArgs.h"
#include "app/services/AdsManager.h"
#include "app/services/AppPrefs.h"
#include "app/services/GameConstants.h"
#include "app/services/Localization.h"
#include "core/EventBus.h"
#include "core/Root.h"
#include "core/events/FlagEventArgs.h"
#include "core/events/MenuToggleEventArgs.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/InputSettings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "export/ExportFormat.h"
#include "export/ExportFormatRegistry.h"
#include "export/NorvixExporter.h"
#include "mods/RecalculateMassService.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlinePlayNavigation.h"
#include "engine/net/RealtimeClient.h"
#include "app/menus/MainMenu.h"
#include "saves/SaveManager.h"
#include "saves/SaveSlotFiles.h"

namespace fs = std::filesystem;

namespace {

Ref<MenuElements> gInstance;


// Falls back to the key itself, so a message without a translation still says something.
std::string Translate(std::string_view key) { return Localization::Translate(key).value_or(std::string(key)); }

void Show(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.get()) g->SetActive(shown);
}

bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }

bool IsOn(const Ref<Toggle>& toggle) { return toggle && toggle->isOn(); }

// The sliders are linear while the mixer stores decibels. A parameter the mixer does not know
// reads as full level, 1.
float MixerLevel(std::string_view parameter) {
    float db = 0.0f;
    return AudioMixer::main().GetFloat(parameter, db) ? AudioMixer::DbToLinear(db) : 1.0f;
}

void SetMixerLevel(std::string_view parameter, float linear) {
    AudioMixer::main().SetFloat(parameter, AudioMixer::LinearToDb(linear));
}

// The community pages are the main menu's settings; an empty one has no button.
void OpenCommunity(const char* logLine, const std::string& url) {
    Debug::Log(logLine);
    if (!url.empty()) Application::OpenURL(url);
}

// Last write of a file; none when it does not exist.
std::optional<fs::file_time_type> WriteTime(const std::string& path) {
    // The error_code overloads keep file system errors from throwing; an unreadable time counts as
    // no file.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const auto time = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return time;
}

}  // namespace

MenuElements* MenuElements::Instance() { return gInstance.get(); }

void MenuElements::Awake() {
    gInstance = Ref<MenuElements>(this);
    // The two hooks are filled only when empty, so ones assigned before Awake are kept. The
    // defaults look the session up on each call, because it can come and go while the menu exists.
    if (!InOnlineRoom)
        InOnlineRoom = [] {
            const OnlinePlayManager* session = OnlinePlayManager::Instance();
            return session && session->Client() && session->Client()->InRoom();
        };
    if (!IsMaster)
        IsMaster = [] {
            const OnlinePlayManager* session = OnlinePlayManager::Instance();
            return session && session->IsMasterClient();
        };
}

void MenuElements::OnDestroy() {
    if (gInstance.get() == this) gInstance = {};
}

bool MenuElements::Online() const { return InOnlineRoom && InOnlineRoom(); }

void MenuElements::OnEnable() {
    Debug::Log(std::string("justSaved: ") + (JustSaved ? "True" : "False"));
    // A save counts only for the current opening of the menu: after the player has gone back to
    // building, leaving asks for confirmation again.
    JustSaved = false;
    // Must come before FillControls, whose SetIsOn calls can fire the handlers. It is set back to
    // true as the last step, once the controls show the stored state.
    ControlsReady = false;
    FillControls();
    Debug::Log(std::string("MenuElements on enabled - IsLoggingEnabled: ") +
               (AppPrefs::IsLoggingEnabled() ? "True" : "False"));
    ShowAboutPanel();
    const bool russian = Application::systemLanguage() == SystemLanguage::Russian;
    Show(VkGroup, russian && !MainMenu::VkUrl.empty());
    Show(TwitterGroup, !russian && !MainMenu::TwitterUrl.empty());
    Show(YoutubeGroup, !MainMenu::YoutubeUrl.empty());
    Show(DiscordGroup, !MainMenu::DiscordUrl.empty());
    ControlsReady = true;
}

// Toggles changed while the menu is closed are then ignored by the guarded handlers.
void MenuElements::OnDisable() { ControlsReady = false; }

// Copies the settings in force into the controls. Where SetIsOn is used, the handler either is
// guarded by ControlsReady or writes the same value back.
void MenuElements::FillControls() {
    if (Toggle* t = invLookX.get()) t->SetIsOn(InputSettings::invertLookX);
    if (Toggle* t = invLookY.get()) t->SetIsOn(InputSettings::invertLookY);
    if (Slider* s = lookSens.get()) s->SetValueWithoutNotify(InputSettings::lookSensitivity);
    const std::pair<Ref<Slider>*, const char*> volumes[] = {
        {&masterVol, "MasterVolume"}, {&musicVol, "MusicVolume"}, {&SFXVol, "EffectsVolume"}, {&voiceVol, "VoiceVolume"}};
    for (const auto& [slider, parameter] : volumes)
        if (Slider* s = slider->get()) s->SetValueWithoutNotify(MixerLevel(parameter));
    // Filling the mesh-combining switch must not make every Root combine again.
    if (Toggle* t = EnableMeshCombineToggle.get()) t->SetIsOnWithoutNotify(AppPrefs::GetInstance().IsMeshCombineEnabled());
    if (Toggle* t = EnableLoggingToggle.get()) t->SetIsOn(AppPrefs::IsLoggingEnabled());
    if (Toggle* t = ConsentToggle.get()) t->SetIsOn(PlayerPrefs::GetInt("consent", 0) == 1);
    // Mass recalculation counts as on until the player has chosen, unlike consent, which counts as
    // not given.
    if (Toggle* t = RecalculateServiceToggle.get())
        t->SetIsOn(PlayerPrefs::GetInt(RecalculateMassService::kActivePref, 1) == 1);
    // Filled silently: SetPhysicsAccuracy would otherwise write the step back after rounding to
    // the slider's whole numbers and announce a change nobody made.
    if (Slider* s = PhysicsAccuracySlider.get()) s->SetValueWithoutNotify(SliderForFixedStep(Time::fixedDeltaTime()));
}

void MenuElements::SetInvLookXIsOn(bool on) { InputSettings::invertLookX = on; }
void MenuElements::SetInvLookYIsOn(bool on) { InputSettings::invertLookY = on; }
void MenuElements::SetLookSens(float v) { InputSettings::lookSensitivity = v; }
void MenuElements::SetMasterVolume(float v) { SetMixerLevel("MasterVolume", v); }
void MenuElements::SetMusicVolume(float v) { SetMixerLevel("MusicVolume", v); }
void MenuElements::SetSFXVolume(float v) { SetMixerLevel("EffectsVolume", v); }
void MenuElements::SetVoiceVolume(float v) { SetMixerLevel("VoiceVolume", v); }

// A panel missing from this list would stay visible under the next one. Dialogs and the toast are
// left out, as they have their own close methods.
void MenuElements::HideAllPanels() {
    for (Ref<GameObject>* panel : {&AboutPanel, &SettingsPanel, &CommonSettingsPanel, &WorldPanel, &LuaPanel,
                                   &AudioPanel, &VideoPanel, &AdminPanel, &PhysicsPanel})
        Show(*panel, false);
}

void MenuElements::ShowAboutPanel() { HideAllPanels(), Show(AboutPanel, true); }
void MenuElements::ShowSettingsPanel() { HideAllPanels(), Show(SettingsPanel, true); }
void MenuElements::ShowCommonSettingsPanel() { HideAllPanels(), Show(CommonSettingsPanel, true); }
void MenuElements::ShowWorldPanel() { HideAllPanels(), Show(WorldPanel, true); }
void MenuElements::ShowLuaPanel() { HideAllPanels(), Show(LuaPanel, true); }
void MenuElements::ShowAudioPanel() { HideAllPanels(), Show(AudioPanel, true); }
void MenuElements::ShowVideoPanel() { HideAllPanels(), Show(VideoPanel, true); }
void MenuElements::ShowAdminPanel() { HideAllPanels(), Show(AdminPanel, true); }

void MenuElements::ShowPhysicsPanel() {
    HideAllPanels();
    Show(PhysicsPanel, true);
    // Online the room's master sets the physics for everyone; the others see its values.
    bool editable = true;
    if (Online()) {
        SyncPhysicsSlider();
        if (Toggle* t = RecalculateServiceToggle.get())
            if (const RecalculateMassService* mass = RecalculateMassService::Instance())
                t->SetIsOnWithoutNotify(mass->Active);
        // Without an IsMaster hook the controls are locked online; offline they stay editable.
        editable = IsMaster && IsMaster();
    }
    if (Slider* s = PhysicsAccuracySlider.get()) s->SetInteractable(editable);
    if (Toggle* t = RecalculateServiceToggle.get()) t->SetInteractable(editable);
}

void MenuElements::SyncPhysicsSlider() {
    if (Slider* s = PhysicsAccuracySlider.get()) s->SetValueWithoutNotify(SliderForFixedStep(Time::fixedDeltaTime()));
}

void MenuElements::SetPhysicsAccuracy(float v) {
    // Set before dispatching, because DispatchPhysicsSettings reads the step back from Time.
    Time::SetFixedDeltaTime(GameConstants::FixedStepForSlider(v));
    DispatchPhysicsSettings();
}

void MenuElements::RecalculateMass() {
    if (!ControlsReady) return;
    const bool on = IsOn(RecalculateServiceToggle);
    RecalculateMassService* mass = RecalculateMassService::Instance();
    // The service gets its new state first, since both the recalculation and the dispatched event
    // below work from it.
    if (mass) mass->Active = on;
    PlayerPrefs::SetInt(RecalculateMassService::kActivePref, on ? 1 : 0);
    // Switching off runs one last recalculation over everything; switching on leaves that to the
    // service.
    if (!on && mass) mass->RecalculateMassForAll();
    DispatchPhysicsSettings();
}

void MenuElements::DispatchPhysicsSettings() {
    MenuElementsEventArgs args;
    args.FixedStep = Time::fixedDeltaTime();
    const RecalculateMassService* mass = RecalculateMassService::Instance();
    args.RecalculateMass = mass ? mass->Active : true;
    EventBus::DispatchEvent("PhysicsSettingsChanged", args);
}

void MenuElements::EnableMeshCombine() {
    const bool on = IsOn(EnableMeshCombineToggle);
    AppPrefs::GetInstance().SetMeshCombineEnabled(on);
    MenuToggleEventArgs args;
    args.Value = on;
    EventBus::DispatchEvent("OnMeshCombineSwitched", args);
}

void MenuElements::EnableLogging() {
    if (!ControlsReady) return;
    const bool on = IsOn(EnableLoggingToggle);
    Debug::Log(std::string("EnableLogging ") + (on ? "True" : "False"));
    AppPrefs::SetLoggingEnabled(on);
}

void MenuElements::GiveConsent() {
    if (!ControlsReady) return;
    const bool on = IsOn(ConsentToggle);
    AdsManager::SetConsent(on);
    PlayerPrefs::SetInt("consent", on ? 1 : 0);
}

void MenuElements::ShowDebugInfo() {
    FlagEventArgs args;
    args.Value = IsOn(ShowDebugToggle);
    EventBus::DispatchEvent("ShowDebugInfo", args);
}

void MenuElements::ToggleHideButton() {
    FlagEventArgs args;
    args.Value = IsOn(ShowHideButton);
    EventBus::DispatchEvent("ToggleHideButton", args);
}

void MenuElements::SaveLog() { EventBus::DispatchEvent("SaveLog"); }

void MenuElements::SaveGame() {
    // Clears what an earlier "Save and quit" may have left behind, for instance when its dialog
    // ended with "wait".
    QuitAfterSave = false;
    Save(nullptr, false);
}

void MenuElements::SaveGameAndQuit() {
    QuitAfterSave = true;
    Ref<MenuElements> self(this);
    Save([self] {
        if (MenuElements* m = self.get()) m->MainMenu();
    }, false);
}

void MenuElements::Save(std::function<void()> action, bool unsafe) {
    // Stored before the check, so that the action survives the unsafe-save dialog and
    // OnDangerousSaveConfirmed can pass it on.
    AfterSave = std::move(action);
    SaveManager& saves = SaveManager::Instance();
    if (!unsafe && !saves.CanSave()) {
        ShowUnsafeSaveDialog();
        return;
    }
    Debug::Log("Save started");
    Ref<MenuElements> self(this);
    // Set before the coroutine starts, because the save may already have ended when StartCoroutine
    // returns.
    saves.AfterSaveAction = [self](bool saved) {
        if (MenuElements* m = self.get()) m->OnSaveComplete(saved);
    };
    // On the bus's object: the write outlives the menu (and a scene load).
    const Coroutine running = EventBus::Instance()->StartCoroutine(saves.SaveLevel());
    // The progress overlay's cancel stops it; a save that ended already has nothing to stop.
    if (SaveProgressScreen* screen = SaveProgressScreen::Instance(); screen && running.isRunning())
        screen->SaveRoutine = running;
}

void MenuElements::ShowUnsafeSaveDialog() {
    Show(DarkPanel, true);
    Show(DangerousSaveConfirmPanel, true);
    Debug::Log("dangerous save dialog show");
}

void MenuElements::OnDangerousSaveConfirmed() {
    Show(DangerousSaveConfirmPanel, false);
    Show(DarkPanel, false);
    // AfterSave is passed by value, so Save works on a copy and can move it back into the same
    // field. The true skips the CanSave check, which would only open the dialog again.
    Save(AfterSave, true);
    Debug::Log("dangerous save confirmed");
}

// Nothing is saved. The parked action stays in AfterSave but cannot run, and the next Save
// replaces it.
void MenuElements::OnDangerousSaveWait() {
    Show(DangerousSaveConfirmPanel, false);
    Show(DarkPanel, false);
    Debug::Log("dangerous save wait");
}

void MenuElements::OnSaveComplete(bool saved) {
    // A failed save keeps the player in the menu with the save service's error: no toast, no
    // "saved" flag, and "Save and quit" does not leave the unsaved level.
    std::function<void()> action = std::move(AfterSave);
    // A moved-from std::function has no specified content, so it is emptied explicitly. Doing this
    // before the action runs keeps it from running twice.
    AfterSave = nullptr;
    if (!saved) {
        QuitAfterSave = false;
        Debug::Log("Save failed");
        return;
    }
    JustSaved = true;
    ShowToast(SaveManager::Instance().SaveName + " " + Translate("Settings.SavedSuccessfully"));
    // After "Save and quit" this starts loading the menu scene, so the lines below it use no
    // members of this object.
    if (action) action();
    AdsManager::ShowInterstitial("savingworld");
    Debug::Log("Save complete");
}

void MenuElements::ShowToast(const std::string& text) {
    if (Text* t = ToastMessage.get()) t->SetText(text);
    Show(Toast, true);
}

void MenuElements::CloseSaveToast() { Show(Toast, false); }

void MenuElements::MainMenu() {
    // The time scale is global and would otherwise carry over into the menu scene.
    Time::SetTimeScale(1.0f);
    // The room is left before the scene that belongs to it is replaced.
    if (Online()) OnlinePlayNavigation::Disconnect();
    SceneManager::LoadScene("Menu");
}

void MenuElements::MainMenuAndAskConfirm() {
    // Right after a successful save there is nothing to lose, so the question is skipped.
    if (JustSaved) {
        MainMenu();
        return;
    }
    Show(DarkPanel, true);
    Show(ConfirmPanel, true);
}

void MenuElements::CloseConfirm() {
    Show(ConfirmPanel, false);
    Show(DarkPanel, false);
}

void MenuElements::QuitGame() { Application::Quit(); }

void MenuElements::SetActive(bool shown) { gameObject()->SetActive(shown); }

void MenuElements::ShowExportPanel() {
    Show(DarkPanel, true);
    Show(ExportPanel, true);
}

void MenuElements::CloseExportPanel() {
    Show(ExportPanel, false);
    Show(DarkPanel, false);
}

// Exports the scene's machines in the named format and reports the outcome by toast or error. The
// dialog is closed first, so either message appears without the dark panel over the menu.
void MenuElements::ExportMachine(std::string_view format) {
    CloseExportPanel();
    NorvixExporter* exporter = Exporter.get();
    const ExportFormat* chosen = ExportFormatRegistry::FindByName(format);
    std::vector<ExportObject> machines;
    // Ground roots are left out; a scene with nothing but ground therefore ends in the "no
    // machine" error.
    for (Root* root : GameObject::FindObjectsOfType<Root>())
        if (!root->IsGround()) machines.emplace_back(root->gameObject());
    if (!exporter || !chosen || machines.empty()) {
        SaveManager::ReportError(Translate("Export.NoMachine"));
        return;
    }
    // The save's name is a checked slot name; anything else stays out of the file name.
    std::string name = SaveManager::Instance().SaveName;
    if (name.empty() || !SaveSlotFiles::NameProblem(name, "").empty()) name = "machine";
    const std::string path = chosen->EnsureExtension(Application::persistentDataPath() + "/" + name);
    // Taken before the export, so that an older file of the same name is not mistaken for a new
    // one.
    const auto before = WriteTime(path);
    exporter->ObjectsToExport = std::move(machines);
    // Guessing is turned off so that the format the player picked is the one used.
    exporter->GuessExportMethod = false;
    exporter->ExportMethod = std::string(format);
    exporter->SetFilename(name);
    exporter->Export();
    // Read from the exporter's own destination, which may differ from `path`. In that case the
    // earlier time belongs to another file and is not compared; the file merely has to exist.
    const auto after = WriteTime(exporter->DestinationFilename);
    // The exporter only warns: the file itself says whether this export wrote it.
    if (!after || (before && *before == *after && exporter->DestinationFilename == path)) {
        SaveManager::ReportError(Translate("Export.Failed"));
        return;
    }
    ShowToast(Translate("Export.Written") + " " + exporter->DestinationFilename);
}

void MenuElements::OnVkGroupClicked() { OpenCommunity("vk group clicked", MainMenu::VkUrl); }
void MenuElements::OnYoutubeGroupClicked() { OpenCommunity("youtube group clicked", MainMenu::YoutubeUrl); }
void MenuElements::OnTwitterGroupClicked() { OpenCommunity("twitter group clicked", MainMenu::TwitterUrl); }
void MenuElements::OnDiscordGroupClicked() { OpenCommunity("discord group clicked", MainMenu::DiscordUrl); }

// Closes at most one dialog per call, in the order of the list, and returns whether there was one.
// The unsafe-save question is closed as "wait", so dismissing it never starts a save.
bool MenuElements::CloseOpenDialog() {
    const std::pair<Ref<GameObject>*, void (MenuElements::*)()> dialogs[] = {
        {&DangerousSaveConfirmPanel, &MenuElements::OnDangerousSaveWait},
        {&ConfirmPanel, &MenuElements::CloseConfirm},
        {&ExportPanel, &MenuElements::CloseExportPanel},
        {&Toast, &MenuElements::CloseSaveToast},
    };
    for (const auto& [dialog, close] : dialogs) {
        if (!Shown(*dialog)) continue;
        (this->*close)();
        return true;
    }
    return false;
}
