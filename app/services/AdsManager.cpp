#include "app/services/AdsManager.h"

#include <chrono>
#include <optional>

#include "engine/platform/Debug.h"

namespace {

struct State {
    AdsManager::Presenter presenter;
    bool disabled = false;
    float minimumDelay = 60.0f;
    std::optional<std::chrono::steady_clock::time_point> last;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

bool AdsManager::CanShowInterstitial() {
    const State& s = S();
    if (s.disabled) return false;
    if (!s.last) return true;
    const auto elapsed = std::chrono::duration<float>(std::chrono::steady_clock::now() - *s.last).count();
    return elapsed >= s.minimumDelay;
}

void AdsManager::ShowInterstitial(std::string_view placement) {
    if (!CanShowInterstitial()) return;
    State& s = S();
    s.last = std::chrono::steady_clock::now();
    if (s.presenter) s.presenter(placement);
    Debug::Log("Interstitial-request");
}

void AdsManager::SetInterstitialPresenter(Presenter presenter) { S().presenter = std::move(presenter); }
void AdsManager::SetAdsDisabled(bool disabled) { S().disabled = disabled; }
void AdsManager::SetMinimumDelay(float seconds) { S().minimumDelay = seconds; }
