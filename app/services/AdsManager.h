#pragma once

#include <functional>
#include <string>
#include <string_view>

// Advert glue. No advert network exists on desktop: an interstitial request goes to the presenter when
// one is set, and only while adverts are allowed (minimum delay passed, adverts not disabled).
class AdsManager {
public:
    using Presenter = std::function<void(std::string_view placement)>;

    static void ShowInterstitial(std::string_view placement);
    static bool CanShowInterstitial();

    static void SetInterstitialPresenter(Presenter presenter);
    static void SetAdsDisabled(bool disabled);
    // Minimum seconds (real time) between two interstitials.
    static void SetMinimumDelay(float seconds);
};
