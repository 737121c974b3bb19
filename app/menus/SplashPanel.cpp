/*
 * Holds a new player on a progress bar while the remote configuration may arrive, then picks the
 * first thing they see. Start either goes straight to the consent dialog or runs Wait, which ends
 * in ChooseTutorialFlow if the configuration event was seen and in the consent dialog if not. The
 * event only sets RemoteConfigReady, which Wait reads once at the end, so an early arrival doesn't
 * shorten the wait.
 */
#include "app/menus/SplashPanel.h"

#include <string>

#include "app/menus/MainMenu.h"
#include "app/services/AdsManager.h"
#include "app/services/AnalyticsService.h"
#include "app/services/IAdProvider.h"
#include "app/services/RatePromptPrefs.h"
#include "app/shell/ConsentCallback.h"
#include "core/EventBus.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Slider.h"

void SplashPanel::OnEnable() {
    configSub_ = EventBus::AddListener(
        "RemoteConfigFetchedAndActivated", [this](const EventArgs&) { OnRemoteConfigReady(); }, this);
}

void SplashPanel::OnDisable() { configSub_.Reset(); }

void SplashPanel::OnRemoteConfigReady() { RemoteConfigReady = true; }

void SplashPanel::Start() {
    // The flag is static, so it outlives this object: a later panel in the same run neither waits
    // nor asks for consent again.
    if (StartedOnce) return;
    StartedOnce = true;
    // The comparison is strict, so a player with exactly 120 seconds still gets the wait.
    if (RatePromptPrefs::GetTimeSpent() > kPlayedEnoughSeconds) {
        gameObject()->SetActive(false);
        PresentConsent();
        return;
    }
    StartCoroutine(Wait());
}

Routine SplashPanel::Wait() {
    const float t0 = Time::time();
    while (Time::time() - t0 < kWaitSeconds) {
        // Shows the elapsed share, so 2 of 5 seconds gives 0.4, without firing the slider's change
        // handlers.
        if (::Slider* slider = Slider.get()) slider->SetValueWithoutNotify((Time::time() - t0) / kWaitSeconds);
        co_await WaitForNextFrame{};
    }
    // Hiding ends this routine's host object's updates; decide with what the wait saw.
    const bool ready = RemoteConfigReady;
    gameObject()->SetActive(false);
    if (ready) {
        ChooseTutorialFlow();
    } else {
        Debug::Log("base not loaded");
        AnalyticsService::LogEvent("base_notloaded");
        PresentConsent();
    }
}

void SplashPanel::ChooseTutorialFlow() {
    const std::string value = AnalyticsService::GetRemoteConfigString("tutorial_flow3");
    StopAllCoroutines();
    if (::Slider* slider = Slider.get()) slider->SetValueWithoutNotify(1);
    Debug::Log("ChooseTutorialFlow read value: " + value);
    AnalyticsService::LogEvent("tutorial_flow3_used");
    if (value == "tutorial_first") {
        AnalyticsService::LogEvent("tutorial_first");
        if (::MainMenu* menu = MainMenu.get()) menu->LoadTutorial();
    } else if (value == "bigworld_first") {
        Debug::Log("bigworld");
        AnalyticsService::LogEvent("bigworld_first");
        if (::MainMenu* menu = MainMenu.get()) menu->LoadBigWorldExample();
    } else {
        // Takes the default "base" and also any unknown or empty value, so a mistyped
        // configuration still leads to the menu.
        Debug::Log("base");
        AnalyticsService::LogEvent("base");
        PresentConsent();
    }
}

void SplashPanel::PresentConsent() {
    IAdProvider* ads = AdsManager::Provider();
    if (!ads) return;  // no advert service: nothing to consent to
    // The lambda holds its own Ref instead of this panel, because the answer can come after the
    // panel is gone; the Ref is checked again when it does.
    Ref<ConsentCallback> callback = Consent;
    ads->ShowConsentDialog([callback] {
        if (ConsentCallback* c = callback.get()) c->OnCallback();
    });
}
