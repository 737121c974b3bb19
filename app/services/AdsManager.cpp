/*
 * Stands between the game's advert requests and the provider that shows them. Initialize hands the
 * provider a listener for outcomes and installs the two presenters, which do the actual showing;
 * until then requests reach no provider. Interstitials pass through CanShowInterstitial first,
 * while rewarded requests store three callbacks that the listener later runs or drops. All state
 * is static, so there is a single pending rewarded request at a time and a new one replaces its
 * callbacks.
 */
#include "app/services/AdsManager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/services/AnalyticsService.h"
#include "app/services/IAdProvider.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Time.h"

namespace {

IAdProvider*& CurrentProvider() {
    static IAdProvider* provider = nullptr;
    return provider;
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: passing a negative char to tolower is undefined.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Runs a stored one-shot callback after clearing it, so it runs at most once even if it asks again.
template <class Fn, class... Args>
void RunOnce(Fn& stored, Args&&... args) {
    // The slot is emptied before the call, so a callback that requests another advert can store a
    // new one without it being wiped afterwards.
    Fn fn = std::exchange(stored, nullptr);
    if (fn) fn(std::forward<Args>(args)...);
}

void ReportImpression(const AdImpression& impression) {
    // Revenue comes per thousand impressions, so 2.5 is logged as 0.0025 for this one; without a
    // provider the platform name is empty.
    IAdProvider* provider = CurrentProvider();
    AnalyticsService::LogAdImpression(provider ? provider->Name() : std::string(), impression.Network,
                                      impression.AdType, "USD", impression.RevenuePerThousand / 1000.0);
}

}  // namespace

void AdsManager::SetProvider(IAdProvider* provider) { CurrentProvider() = provider; }
IAdProvider* AdsManager::Provider() { return CurrentProvider(); }

void AdsManager::EnsureInitialized() {
    if (Initialized) return;
    Initialize();
}

void AdsManager::Initialize() {
    // Set even when there is no provider, so EnsureInitialized won't try again; a provider set
    // afterwards needs a direct call to Initialize.
    Initialized = true;
    IAdProvider* provider = CurrentProvider();
    if (!provider) {
        Debug::Log("no advert service: adverts are off");
        return;
    }
    IAdProvider::Listener listener;
    listener.Initialized = [](bool success, const std::string& error) {
        Debug::Log(std::string("success: ") + (success ? "True" : "False") + " error: " + error);
    };
    listener.InterstitialOpening = ReportImpression;
    listener.RewardedOpening = ReportImpression;
    // An outcome ends its request: a completion can't fail later, and after a failure nothing of
    // that request runs again.
    listener.RewardedCompleted = [] {
        // Dropped before the completion callback runs: if that callback starts a new request, the
        // new failure callback must survive.
        OnRewardedFailed = nullptr;
        RunOnce(OnRewardedCompleted);
        AnalyticsService::LogEvent("Rewarded completed");
    };
    listener.RewardedShown = [] {
        RunOnce(OnRewardedShown);
        AnalyticsService::LogEvent("Rewarded shown");
    };
    listener.RewardedFailed = [](const std::string& error) {
        // The other two callbacks are cleared first for the same reason, as the failure callback
        // may request again and store new ones.
        OnRewardedCompleted = nullptr;
        OnRewardedShown = nullptr;
        RunOnce(OnRewardedFailed, error);
        AnalyticsService::LogEvent("Rewarded failed");
    };
    provider->Initialize(std::move(listener));
    InterstitialPresenter = [](std::string_view placement) {
        // The provider is looked up on each call, not captured, so replacing or removing it later
        // is respected.
        IAdProvider* p = CurrentProvider();
        if (!p || !p->IsInterstitialReady()) return;
        p->ShowInterstitial();
        // Stamped only after an advert was really requested from a ready provider, so a failed
        // attempt doesn't start the delay again.
        LastInterstitialTime = Time::time();
        AnalyticsService::LogEvent("Interstitial show");
        AnalyticsService::LogEvent("Interstitial-" + std::string(placement) + " show");
    };
    RewardedPresenter = [](std::string_view placement) {
        IAdProvider* p = CurrentProvider();
        if (!p || !p->IsRewardedReady()) {
            // The callbacks stay: a later completion still finds them.
            if (OnRewardedFailed) OnRewardedFailed("等待广告播放");
            return;
        }
        p->ShowRewarded();
        AnalyticsService::LogEvent("Rewarded show");
        AnalyticsService::LogEvent("Rewarded-" + std::string(placement) + " show");
    };
}

void AdsManager::SetConsent(bool consent) { PlayerPrefs::SetInt("consent", consent ? 1 : 0); }

float AdsManager::DelayFactor() {
    const std::string model = Lower(DeviceModelOverride ? *DeviceModelOverride : Application::deviceModel());
    // Matches a lower-cased substring, so "Xiaomi Redmi 9A" counts as slow, and so does a longer
    // model name that merely contains a listed one.
    for (const char* entry : SlowDeviceModels)
        if (model.find(Lower(entry)) != std::string::npos) return 2.0f;
    return 1.0f;
}

bool AdsManager::CanShowInterstitial() {
    // An unset hook counts as "no", so it doesn't block adverts.
    if (IsOnlineMaster && IsOnlineMaster()) return false;
    if (IsTutorial && IsTutorial()) return false;
    // The gap is 180 seconds, or 360 on a slow device. With the starting value of -150 the first
    // interstitial is allowed at 30 seconds of engine time, or 210 on a slow device.
    if (Time::time() - LastInterstitialTime < 180.0f * DelayFactor()) {
        Debug::Log("min delay");
        return false;
    }
    return true;
}

void AdsManager::ShowInterstitial(std::string_view placement) {
    if (!CanShowInterstitial()) return;
    if (InterstitialPresenter) InterstitialPresenter(placement);
    // Counts requests that passed the gate, whether or not an advert was shown.
    AnalyticsService::LogEvent("Interstitial-request");
}

void AdsManager::ShowDefaultInterstitial() {
    if (InterstitialPresenter) InterstitialPresenter("default");
}

void AdsManager::ShowRewarded(Callback onCompleted, Callback onShown, FailureCallback onFailed,
                              std::string_view placement) {
    // All three are stored before the presenter runs, because it calls OnRewardedFailed at once
    // when no advert is ready.
    OnRewardedCompleted = std::move(onCompleted);
    OnRewardedShown = std::move(onShown);
    OnRewardedFailed = std::move(onFailed);
    if (RewardedPresenter) RewardedPresenter(placement);
    AnalyticsService::LogEvent("Rewarded-requested");
}

void AdsManager::Reset() {
    // The provider and the IsOnlineMaster and IsTutorial hooks are left as they are;
    // EnsureInitialized has to run again to restore the presenters.
    Initialized = false;
    LastInterstitialTime = -150.0f;
    InterstitialPresenter = nullptr;
    RewardedPresenter = nullptr;
    OnRewardedCompleted = nullptr;
    OnRewardedShown = nullptr;
    OnRewardedFailed = nullptr;
    DeviceModelOverride.reset();
}
