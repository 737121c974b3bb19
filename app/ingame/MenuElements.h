#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class NorvixExporter;
class Slider;
class Text;
class Toggle;

// The in-game menu: one handler per control of its panels. Saves the level (asking first while a
// machine is busy), exports the machines, leads to the main menu and holds the settings.
class MenuElements final : public Behaviour {
public:
    static MenuElements* Instance();
    static inline bool JustSaved = false;      // the main-menu button skips its question right after a save
    static inline bool ControlsReady = false;  // false while the controls are filled from their sources
    static inline bool QuitAfterSave = false;
    // Online play: whether the program is in a room and is its master (installed by default from the
    // session; tests set them).
    static inline std::function<bool()> InOnlineRoom;
    static inline std::function<bool()> IsMaster;
    // The export formats the menu offers, by the exporters' format key.
    static constexpr std::string_view kExportFormats[] = {"stl", "obj", "schematic", "svg"};

    std::function<void()> AfterSave;

    Ref<GameObject> AboutPanel, SettingsPanel, CommonSettingsPanel, WorldPanel, LuaPanel, AudioPanel, VideoPanel,
        AdminPanel, PhysicsPanel;
    Ref<GameObject> VkGroup, TwitterGroup, YoutubeGroup, DiscordGroup;
    Ref<GameObject> Toast;
    Ref<Text> ToastMessage;
    Ref<GameObject> DarkPanel, ConfirmPanel, DangerousSaveConfirmPanel, ExportPanel;
    Ref<Toggle> invLookX, invLookY;
    Ref<Slider> lookSens, masterVol, musicVol, SFXVol, voiceVol;
    Ref<Toggle> EnableMeshCombineToggle, EnableLoggingToggle, ConsentToggle, RecalculateServiceToggle;
    Ref<Slider> PhysicsAccuracySlider;
    Ref<Toggle> ShowDebugToggle, ShowHideButton;
    Ref<NorvixExporter> Exporter;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetInvLookXIsOn(bool on);
    void SetInvLookYIsOn(bool on);
    void SetLookSens(float v);
    void SetMasterVolume(float v);
    void SetMusicVolume(float v);
    void SetSFXVolume(float v);
    void SetVoiceVolume(float v);
    void SetPBodyIsOn(bool) {}

    void ShowAboutPanel();
    void ShowSettingsPanel();
    void ShowCommonSettingsPanel();
    void ShowWorldPanel();
    void ShowLuaPanel();
    void ShowAudioPanel();
    void ShowVideoPanel();
    void ShowAdminPanel();
    void ShowPhysicsPanel();
    void HideAllPanels();

    void SetPhysicsAccuracy(float v);
    void RecalculateMass();
    void EnableMeshCombine();
    void EnableLogging();
    void GiveConsent();
    void ShowDebugInfo();
    void ToggleHideButton();
    void SaveLog();

    void SaveGame();
    void SaveGameAndQuit();
    void OnDangerousSaveConfirmed();
    void OnDangerousSaveWait();
    void CloseSaveToast();
    void Save(std::function<void()> action, bool unsafe);
    void OnSaveComplete(bool saved);

    void MainMenu();
    void MainMenuAndAskConfirm();
    void CloseConfirm();
    void QuitGame();
    void SetActive(bool shown);

    void ShowExportPanel();
    void CloseExportPanel();
    // Writes every machine (each Root but the ground) in that format to the data folder, named after the
    // save; the toast shows the file, a failure "NewErrorMessage".
    void ExportMachine(std::string_view format);

    void OnVkGroupClicked();
    void OnYoutubeGroupClicked();
    void OnTwitterGroupClicked();
    void OnDiscordGroupClicked();

    // Escape's first stop: closes the open dialog or toast; false when none was open.
    bool CloseOpenDialog();
    // The slider position that gives a fixed step.
    static float SliderForFixedStep(float step) { return (0.0215f - step) / 0.0015f; }

private:
    void SyncPhysicsSlider();
    void DispatchPhysicsSettings();
    void ShowUnsafeSaveDialog();
    void ShowToast(const std::string& text);
    void FillControls();
    bool Online() const;
};
