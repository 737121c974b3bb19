#pragma once

#include <string>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class IShareSheet;
class Text;

// The first screen of the menu scene. Each creation reads the translations; the first of a run also
// registers the network record types. Each visit keeps the screen awake, applies the device language
// until one was chosen and sets the frame rate; the first visit of a run starts analytics, later
// ones ask for an interstitial.
class MainMenu final : public Behaviour {
public:
    static inline bool SetUpDone = false;
    static inline bool ShownOnce = false;
    // Community pages; an empty address hides its button.
    static inline std::string VkUrl, YoutubeUrl, TelegramUrl, TwitterUrl, DiscordUrl;

    Ref<GameObject> LoadingPanel, LoadOrNewCanvas, LanguageSelectPopup, SplashLoadingPanel;
    Ref<Text> TierText, SoundButtonText;
    IShareSheet* ShareSheet = nullptr;  // none: the desktop's

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnPlayClicked();
    void LoadTutorial();
    void LoadBigWorldExample();
    void OnLanguageClicked();
    void OnSoundClicked();
    void OnRateClicked();
    void OnShareClicked();
    void OnCommunityClicked(const std::string& service, const std::string& url);
    void Exit();
    void RefreshSoundButton();

    // The table read and its language set as stored; what each creation of the menu does first.
    static void ApplyTranslations();
    // Back to the start of a run (tests).
    static void ResetRun();

private:
    Subscription languageSub_;
};
