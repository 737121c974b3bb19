/*
 * Drives the static AdsManager against a scripted provider and checks when adverts show, what gets
 * reported, and how consent gates them. The manager's state is static, so the fixture resets it
 * before and after a test and plugs in its own provider. A test moves scaled time forward, asks
 * for an advert, then reads the provider's counters beside the events and logs gathered by
 * ShellFixture. Provider events travel the other way: the listener handed over in Initialize is
 * kept, and a test calls its members to play the service's part.
 */
#include <gtest/gtest.h>

#include "app/services/AdsManager.h"
#include "app/services/IAdProvider.h"
#include "app/shell/ConsentCallback.h"
#include "app/shell/ConsentScript.h"
#include "engine/scene/GameObject.h"
#include "ShellFixture.h"

namespace {

// A scripted advert service: readiness by flag, every show counted, events sent by the test.
class ScriptedAds final : public IAdProvider {
public:
    // The listener is empty until this runs, so tests that fire events through it call
    // EnsureInitialized first.
    void Initialize(Listener l) override {
        listener = std::move(l);
        ++initializations;
    }
    std::string Name() const override { return "Scripted"; }
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial() override { ++interstitialsShown; }
    bool IsRewardedReady() override { return rewardedReady; }
    void ShowRewarded() override { ++rewardedShown; }
    void ShowConsentDialog(std::function<void()> answered) override { answered(); }

    Listener listener;
    bool interstitialReady = true;
    bool rewardedReady = true;
    int initializations = 0;
    int interstitialsShown = 0;
    int rewardedShown = 0;
};

class Adverts : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AdsManager::Reset();
        AdsManager::SetProvider(&ads);
        AdsManager::DeviceModelOverride = "Desktop PC";
    }
    void TearDown() override {
        // The static pointer refers to a member of this fixture and the two gate functions capture
        // locals of a test body, so all three are cleared before anything can call them again.
        AdsManager::SetProvider(nullptr);
        AdsManager::Reset();
        AdsManager::IsOnlineMaster = nullptr;
        AdsManager::IsTutorial = nullptr;
        ShellFixture::TearDown();
    }
    // Asks for an interstitial at `t`; true when one showed.
    bool AskAt(float t) {
        // AdvanceTo only moves forward; a `t` already passed asks at the current time.
        AdvanceTo(t);
        const int before = ads.interstitialsShown;
        AdsManager::ShowInterstitial("test");
        return ads.interstitialsShown > before;
    }
    ScriptedAds ads;
};

TEST_F(Adverts, TheFirstComesThirtySecondsInThenEveryThreeMinutesTwiceThatOnASlowModel) {
    struct Case {
        const char* model;
        float first, interval;
    };
    // The slow model waits twice the interval, 2 × 180 = 360, but its first advert comes 180
    // seconds later than usual, 30 + 180 = 210.
    const Case cases[] = {{"Desktop PC", 30, 180}, {"Xiaomi Redmi 9AT", 210, 360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // Time has to restart between models: the first case ends at 211, and AdvanceTo could not
        // go back to the second's 209.5.
        Engine::Reset();
        AdsManager::Reset();
        AdsManager::DeviceModelOverride = c.model;
        AdsManager::EnsureInitialized();
        ads.interstitialsShown = 0;
        EXPECT_FALSE(AskAt(c.first - 0.5f));
        EXPECT_TRUE(AskAt(c.first + 0.5f));
        // The wait counts from the advert actually shown. On the desktop that was at 30.5, so 210
        // is 179.5 seconds later and refused, while 211 is 180.5 seconds later and allowed.
        EXPECT_FALSE(AskAt(c.first + c.interval));
        EXPECT_TRUE(AskAt(c.first + 1.0f + c.interval));
    }
}

TEST_F(Adverts, AnAdvertTooSoonAfterTheLastLogsMinDelayAndARefusedOneIsNotRequested) {
    AdsManager::EnsureInitialized();
    ASSERT_TRUE(AskAt(40));
    logs.clear();
    events.clear();
    // Only 100 of the 180 seconds have passed since the advert at 40.
    EXPECT_FALSE(AskAt(140));
    EXPECT_EQ(Count(logs, "min delay"), 1);
    EXPECT_EQ(Count(events, "Interstitial-request"), 0);
}

TEST_F(Adverts, NoneInTheTutorialOrForAnOnlineRoomsMaster) {
    AdsManager::EnsureInitialized();
    bool tutorial = false, master = false;
    AdsManager::IsTutorial = [&] { return tutorial; };
    AdsManager::IsOnlineMaster = [&] { return master; };
    for (bool* gate : {&tutorial, &master}) {
        *gate = true;
        // A thousand seconds is well past the interval, so only the gate that is set can explain
        // the refusal.
        EXPECT_FALSE(AskAt(Time::time() + 1000));
        *gate = false;
    }
    EXPECT_EQ(Count(events, "Interstitial-request"), 0);
    // One more second is enough, because the two refused asks did not start an interval.
    EXPECT_TRUE(AskAt(Time::time() + 1));
    EXPECT_EQ(Count(events, "Interstitial-request"), 1);
    EXPECT_EQ(Count(events, "Interstitial-test show"), 1);
}

TEST_F(Adverts, AnAdvertNotReadyKeepsTheIntervalAndWithoutConsentOnlyTheRequestIsLogged) {
    // Before consent is answered nothing is shown, but the request is still reported.
    EXPECT_FALSE(AskAt(40));
    EXPECT_EQ(Count(events, "Interstitial-request"), 1);
    AdsManager::EnsureInitialized();
    ads.interstitialReady = false;
    // Had this miss counted as a show, the ask at 51 would fall inside a new wait of 180 seconds.
    EXPECT_FALSE(AskAt(50));
    ads.interstitialReady = true;
    EXPECT_TRUE(AskAt(51)) << "the advert that wasn't ready did not restart the interval";
}

TEST_F(Adverts, ARewardedOutcomeReachesItsCallbacksOnceAndANotReadyOneFailsWithTheWaitingText) {
    AdsManager::EnsureInitialized();
    int completed = 0;
    std::vector<std::string> failures;
    AdsManager::ShowRewarded([&] { ++completed; }, nullptr, [&](const std::string& e) { failures.push_back(e); },
                             "reward");
    EXPECT_EQ(ads.rewardedShown, 1);
    // The first outcome uses up all the callbacks together, so neither the completion nor the
    // second failure below reaches the test.
    ads.listener.RewardedFailed("no fill");
    ads.listener.RewardedCompleted();
    ads.listener.RewardedFailed("again");
    EXPECT_EQ(failures, std::vector<std::string>{"no fill"});
    EXPECT_EQ(completed, 0) << "the later completion found no callback";

    failures.clear();
    ads.rewardedReady = false;
    AdsManager::ShowRewarded([&] { ++completed; }, nullptr, [&](const std::string& e) { failures.push_back(e); },
                             "reward");
    // The failure arrives during the call itself, before any provider event.
    EXPECT_EQ(failures, std::vector<std::string>{"等待广告播放"});
    ads.listener.RewardedCompleted();
    EXPECT_EQ(completed, 1) << "a not-ready advert keeps its callbacks";
    // Both calls count as requests, including the one that found no advert ready.
    EXPECT_EQ(Count(events, "Rewarded-requested"), 2);
}

TEST_F(Adverts, AnImpressionReportsItsRevenuePerImpressionInDollars) {
    AdsManager::EnsureInitialized();
    AnalyticsService::OrderedParams seen;
    AnalyticsService::SetAppSink([&](std::string_view name, const AnalyticsService::OrderedParams& p) {
        if (name == "ad_impression") seen = p;
    });
    ads.listener.InterstitialOpening({"Interstitial", "NetworkA", 2.5});
    // The sink captures the local `seen` by reference, so it is removed before that goes out of
    // scope.
    AnalyticsService::SetAppSink(nullptr);
    // Fatal on a mismatch, because the lines below index all five entries; their order is checked
    // as well as their values.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(std::get<std::string>(seen[0].second), "Scripted");
    EXPECT_EQ(std::get<std::string>(seen[1].second), "NetworkA");
    EXPECT_EQ(std::get<std::string>(seen[2].second), "Interstitial");
    EXPECT_EQ(std::get<std::string>(seen[3].second), "USD");
    // The reported 2.5 is divided by a thousand: 2.5 / 1000 = 0.0025.
    EXPECT_DOUBLE_EQ(std::get<double>(seen[4].second), 0.0025);
}

TEST_F(Adverts, TheConsentPanelShowsOnceAndTheServiceInitialisesOnce) {
    // Nothing is reset between the passes, so the second meets the answer stored by the first: its
    // panel stays hidden and the service is not initialized again, though the callback still logs.
    for (int run = 0; run < 2; ++run) {
        GameObject* panel = GameObject::Create("ConsentPanel");
        panel->SetActive(false);
        GameObject* holder = GameObject::Create("Consent");
        // Kept inactive while it is put together, so ConsentPanel is already set when the object
        // is activated.
        holder->SetActive(false);
        holder->AddComponent<ConsentScript>()->ConsentPanel = panel;
        holder->SetActive(true);
        EXPECT_EQ(panel->activeSelf(), run == 0) << "run " << run;
        holder->AddComponent<ConsentCallback>()->OnCallback();
    }
    EXPECT_EQ(ads.initializations, 1);
    EXPECT_EQ(Count(logs, "consent callback"), 2);
}

TEST_F(Adverts, ARussianSystemLanguageConsentsWithoutThePanel) {
    const char* saved = getenv("LC_ALL");
    // Copied because a later setenv may invalidate the pointer that getenv returned.
    const std::string before = saved ? saved : "";
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    GameObject* panel = GameObject::Create("ConsentPanel");
    panel->SetActive(false);
    GameObject::Create("Consent")->AddComponent<ConsentScript>()->ConsentPanel = panel;
    // A variable that was absent must be unset again, not left empty. No frame runs before the
    // checks, so the language has to be read while the component is being added.
    if (saved) setenv("LC_ALL", before.c_str(), 1);
    else unsetenv("LC_ALL");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("consent", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("consentasked", 0), 1);
}

}  // namespace
