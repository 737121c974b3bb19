#pragma once

#include <functional>
#include <string>

// What an advert network reports when an advert opens: used for the revenue event.
struct AdImpression {
    std::string AdType;
    std::string Network;
    double RevenuePerThousand = 0.0;
};

// An advert mediation service: interstitial and rewarded adverts and their events, and its own
// consent dialog. None exists on the desktop; tests script one.
class IAdProvider {
public:
    struct Listener {
        std::function<void(bool success, const std::string& error)> Initialized;
        std::function<void(const AdImpression&)> InterstitialOpening;
        std::function<void(const AdImpression&)> RewardedOpening;
        std::function<void()> RewardedCompleted;
        std::function<void()> RewardedShown;
        std::function<void(const std::string& error)> RewardedFailed;
    };

    virtual ~IAdProvider() = default;
    // Events arrive on the main thread through the listener until the provider is replaced.
    virtual void Initialize(Listener listener) = 0;
    virtual std::string Name() const = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedReady() = 0;
    virtual void ShowRewarded() = 0;
    // Shows the service's consent dialog; `answered` runs once the player has answered it.
    virtual void ShowConsentDialog(std::function<void()> answered) = 0;
};
