#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class IAdProvider;

// Advert glue: initialises the mediation service once consent is answered, decides when an
// interstitial may show, reports advert events and revenue, and relays a rewarded advert's outcome.
// With no provider (the desktop) the presenters stay unset: requests are only logged.
class AdsManager {
public:
    using Presenter = std::function<void(std::string_view placement)>;
    using Callback = std::function<void()>;
    using FailureCallback = std::function<void(const std::string& error)>;

    static inline bool Initialized = false;
    // Engine seconds (scaled time) of the last interstitial actually shown.
    static inline float LastInterstitialTime = -150.0f;
    static inline Presenter InterstitialPresenter;
    static inline Presenter RewardedPresenter;
    static inline Callback OnRewardedCompleted;
    static inline Callback OnRewardedShown;
    static inline FailureCallback OnRewardedFailed;

    // Filled by the composition: is this client an online room's master, is the tutorial running.
    static inline std::function<bool()> IsOnlineMaster;
    static inline std::function<bool()> IsTutorial;
    // The device model DelayFactor reads; unset = Application::deviceModel().
    static inline std::optional<std::string> DeviceModelOverride;

    static constexpr std::array<const char*, 31> SlowDeviceModels{
        "Redmi 9A",      "vivo 1906",   "Coolpad 1904", "Vivo V2043",    "Oppo A3s",     "Redmi 7A",
        "Redmi 9",       "HONOR 8S",    "Redmi 8A",     "Oppo CPH1909",  "vivo 1901",    "HUAWEI Y5",
        "Honor 8A",      "Acer Liquid S1", "Redmi 9C",  "Oppo A1k",      "Galaxy A11",   "HUAWEI Y6",
        "Galaxy Tab A",  "Galaxy A12",  "Oppo CPH2077", "Redmi Note 9",  "Galaxy M02",   "Z717VL",
        "Redmi Note 8T", "RMX3231",     "Galaxy A01",   "Galaxy A02s",   "Galaxy A20e",  "Galaxy A30s",
        "Redmi 6A"};

    // The mediation service in use (none by default). The caller keeps ownership.
    static void SetProvider(IAdProvider* provider);
    static IAdProvider* Provider();

    static void EnsureInitialized();
    static void Initialize();
    static void SetConsent(bool consent);
    static bool CanShowInterstitial();
    static float DelayFactor();
    static void ShowInterstitial(std::string_view placement);
    // No gate: the admin panel's test advert.
    static void ShowDefaultInterstitial();
    static void ShowRewarded(Callback onCompleted, Callback onShown, FailureCallback onFailed,
                             std::string_view placement);

    // Back to the start of a run (tests).
    static void Reset();
};
