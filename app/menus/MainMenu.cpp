/*
 * Runs the first menu screen and the starts that need no further menu: the tutorial and the big
 * world example. Awake does the setup that must precede the rest, Start does the work of a visit,
 * and the click methods open panels or hand over to services. The static flags SetUpDone and
 * ShownOnce outlive the component, so a menu scene built again, for instance after a language
 * change, skips the one-time parts. Both starts fill the shared save and world state and show the
 * loading panel, which they take down if loading cannot begin.
 */
#include "app/menus/MainMenu.h"

#include "app/menus/MenuKeys.h"
#include "app/menus/MenuPanels.h"
#include "app/services/AdsManager.h"
#include "app/services/AnalyticsService.h"
#include "app/services/AppPrefs.h"
#include "app/services/GameConstants.h"
#include "app/services/LanguageSettings.h"
#include "app/services/Localization.h"
#include "app/shell/IShareSheet.h"
#include "app/shell/MusicEnabler.h"
#include "core/EventBus.h"
#include "core/tools/DragPlaceTool.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/QualitySettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "online/session/OnlineCustomTypes.h"
#include "saves/SaveManager.h"
#include "saves/worlds/WorldSceneLoader.h"
#include "tutorial/TutorialManager.h"

using MenuPanels::Show;

void MainMenu::ApplyTranslations() {
    Localization::LoadCsv("MyLocalization");
    Localization::SetLanguage(SystemLanguageName(static_cast<SystemLanguage>(LanguageSettings::GetCurrentLanguage())));
}

void MainMenu::ResetRun() {
    SetUpDone = false;
    ShownOnce = false;
}

void MainMenu::Awake() {
    ApplyTranslations();
    // A new language shows at once: the menu is built again in it.
    languageSub_ = EventBus::AddListener(
        "OnLanguageChanged",
        [this](const EventArgs&) {
            const std::string scene = gameObject()->scene().name();
            // Loading the menu's own scene again rebuilds its captions, as these are translated
            // once at build time; without a registered scene of that name nothing is reloaded.
            if (SceneManager::HasScene(scene)) SceneManager::LoadScene(scene);
        },
        this);
    // A later creation in the same run needs no splash, so it is hidden and the registration is
    // skipped.
    if (SetUpDone) {
        Show(SplashLoadingPanel, false);
        return;
    }
    if (!OnlineCustomTypes::RegisterOnce()) Debug::LogError("the network record types could not be registered");
    // Set even after a failed registration, so it is not tried again until ResetRun.
    SetUpDone = true;
}

void MainMenu::Start() {
    Debug::Log("Main Menu");
    SaveManager::Instance().LoadAfterScene = false;
    if (PlayerPrefs::GetInt("languageset", 0) == 0) LanguageSettings::SetLanguage(Application::systemLanguage());
    QualitySettings::SetTargetFrameRate(60);
    RefreshSoundButton();
    if (Text* tier = TierText.get()) tier->SetText(std::string(QualitySettings::graphicsTierName()));
    if (ShownOnce) {
        AdsManager::ShowInterstitial("mainmenu");
    } else {
        AnalyticsService::Init();
        ShownOnce = true;
        AnalyticsService::LogEvent(QualitySettings::graphicsTierName());
    }
}

void MainMenu::Update() {
    if (MenuKeys::BackPressedOn(LanguageSelectPopup.get())) Show(LanguageSelectPopup, false);
}

void MainMenu::OnDestroy() { languageSub_.Reset(); }

void MainMenu::OnPlayClicked() {
    Debug::Log("OnPlayClicked");
    // The main menu stays active; the play screen is shown over it.
    Show(LoadOrNewCanvas, true);
}

void MainMenu::LoadTutorial() {
    SaveManager& saves = SaveManager::Instance();
    saves.SaveName = "互动教程";
    WorldSceneLoader::SetCurrentWorld(WorldId::StudioLight);
    Show(LoadingPanel, true);
    // Must be set before the world loads: LoadStartBlueprint reads it when the build scene starts
    // and then leaves out the starter car.
    TutorialManager::ActivateTutorial = true;
    saves.LoadAfterScene = false;
    DragPlaceTool::PlaceOne = true;
    if (!WorldSceneLoader::LoadCurrentWorld(this)) {
        Show(LoadingPanel, false);
        SaveManager::ReportError(Localization::Translate("Menu.WorldUnavailable").value_or(std::string()));
    }
}

void MainMenu::LoadBigWorldExample() {
    SaveManager& saves = SaveManager::Instance();
    saves.SaveName = "bigworld-example";
    WorldSceneLoader::SetCurrentWorld(WorldId::BigWorld);
    Show(LoadingPanel, true);
    saves.CurrentCustomMapId.clear();
    saves.CurrentCustomMapName.clear();
    // A failure only takes the panel down; unlike in LoadTutorial, no error is reported here.
    if (!saves.LoadExampleSave(this)) Show(LoadingPanel, false);
}

void MainMenu::OnLanguageClicked() {
    Show(LanguageSelectPopup, true);
    Debug::Log("OnLanguageClicked");
}

void MainMenu::OnSoundClicked() {
    AppPrefs::SetAudioEnabled(!AppPrefs::IsAudioEnabled());
    RefreshSoundButton();
}

void MainMenu::RefreshSoundButton() {
    const bool on = AppPrefs::IsAudioEnabled();
    if (Text* label = SoundButtonText.get())
        label->SetText(Localization::Translate(on ? "MainMenu.SoundOn" : "MainMenu.SoundOff").value_or(std::string()));
    AudioMixer& mixer = AudioMixer::main();
    // The group and its parameter are added before the value is set. Start calls this method too,
    // so the stored choice reaches the mixer without a click.
    mixer.AddGroup(MusicEnabler::kMixerGroup, MusicEnabler::kVolumeParameter);
    mixer.SetFloat(MusicEnabler::kVolumeParameter, on ? 0.0f : -80.0f);
}

void MainMenu::OnRateClicked() {
    Debug::Log("rate clicked from menu");
    if (!GameConstants::StorePageUrl().empty()) Application::OpenURL(GameConstants::StorePageUrl());
}

void MainMenu::OnShareClicked() {
    Debug::Log("share clicked from menu");
    IShareSheet& sheet = ShareSheet ? *ShareSheet : DesktopShareSheet::Instance();
    sheet.Share("", GameConstants::ShareText(), Localization::Translate("MainMenu.ShareTitle").value_or("Share"), "Brickmor Sandbox");
}

void MainMenu::OnCommunityClicked(const std::string& service, const std::string& url) {
    Debug::Log(service + " from menu");
    if (!url.empty()) Application::OpenURL(url);
}

void MainMenu::Exit() { Application::Quit(); }
