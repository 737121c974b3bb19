/*
 * Drives AnalyticsService with a scripted remote configuration and with captured event sinks. A
 * test fills the double's public fields, hands its address to the service, calls Init and then
 * steps frames, because results reported on worker threads take effect only once the main thread
 * runs its queue. The outcome is read from the service's static state, the double's activation
 * count, the dispatch count and the log lines. That static state outlives a test, so the fixture
 * takes back its pointer and callback, and the sink test puts the former sinks back itself.
 */
#include <thread>

#include "app/services/AnalyticsService.h"
#include "app/services/IRemoteConfig.h"
#include "ServicesFixture.h"

namespace {

// Finishes every task on a thread of its own, as the real service does, with the outcome set here.
class RemoteConfigDouble final : public IRemoteConfig {
public:
    std::string dependencies = "available";
    TaskOutcome outcome = TaskOutcome::Completed;
    LastFetch last;
    std::map<std::string, std::string> fetched, active;
    int activations = 0;

    void CheckDependencies(std::function<void(std::string)> done) override {
        // Joining makes the callback finish before this call returns, yet still off the main
        // thread. The timing is therefore repeatable while the service has to hand its
        // continuation over to the main thread.
        std::thread([=, this] { done(dependencies); }).join();
    }
    void SetDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) override {
        // Replaces the whole map, so values activated earlier are lost. Activate merges on top of
        // the result, which is why the defaults have to come first.
        active = std::move(defaults);
        std::thread(done).join();
    }
    void Fetch(std::function<void(TaskOutcome)> done) override {
        // Reports only how the task ended. The fetched values stay invisible to GetString until
        // Activate, and the details in last are set separately, so a test can pair any outcome
        // with any status.
        std::thread([=, this] { done(outcome); }).join();
    }
    LastFetch LastFetchInfo() const override { return last; }
    void Activate(std::function<void()> done) override {
        ++activations;
        // Overwrites key by key, and a key that was not fetched keeps its default. With
        // tutorial_flow3 at base and tutorial_first fetched, GetString gives tutorial_first from
        // here on.
        for (const auto& [k, v] : fetched) active[k] = v;
        std::thread(done).join();
    }
    std::optional<std::string> GetString(std::string_view key) const override {
        const auto it = active.find(std::string(key));
        // No value means the key is unknown, which differs from a key stored with an empty text.
        if (it == active.end()) return std::nullopt;
        return it->second;
    }
};

class RemoteConfig : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        AnalyticsService::FetchedAndActivated = [this] { ++dispatched; };
    }
    void TearDown() override {
        // The pointer leads to config and the callback to dispatched, both members of this
        // fixture. They must be dropped here, since the fixture is destroyed after the test while
        // the service's statics live on.
        AnalyticsService::SetRemoteConfig(nullptr);
        AnalyticsService::FetchedAndActivated = nullptr;
        ServicesFixture::TearDown();
    }
    void Run() {
        AnalyticsService::SetRemoteConfig(&config);
        AnalyticsService::Init();
        // The double completes its dependency check, defaults, fetch and activation on threads of
        // their own. Several frames give each continuation its turn on the main thread.
        Frames(4);
    }
    RemoteConfigDouble config;
    int dispatched = 0;
};

TEST_F(RemoteConfig, NoneOnTheDesktop) {
    AnalyticsService::Init();
    Frames(2);
    // No configuration was handed over, so base comes from the service itself, and a key without a
    // built-in value reads as empty text.
    EXPECT_FALSE(AnalyticsService::RemoteConfigReady);
    EXPECT_EQ(AnalyticsService::GetRemoteConfigString("tutorial_flow3"), "base");
    EXPECT_EQ(AnalyticsService::GetRemoteConfigString("other"), "");
    EXPECT_EQ(dispatched, 0);
}

TEST_F(RemoteConfig, ASuccessfulFetchIsActivatedAndAnnouncedOnce) {
    config.last.Status = IRemoteConfig::FetchStatus::Success;
    config.last.FetchTime = "2026-12-30 10:00:00";
    config.fetched = {{"tutorial_flow3", "tutorial_first"}};
    AnalyticsService::SetRemoteConfig(&config);
    AnalyticsService::Init();
    EXPECT_EQ(AnalyticsService::GetRemoteConfigString("tutorial_flow3"), "base") << "the defaults are set first";
    EXPECT_FALSE(AnalyticsService::RemoteConfigReady) << "continuations wait for the main thread";
    Frames(4);
    EXPECT_TRUE(AnalyticsService::RemoteConfigReady);
    EXPECT_EQ(config.activations, 1);
    EXPECT_EQ(dispatched, 1);
    EXPECT_EQ(AnalyticsService::GetRemoteConfigString("tutorial_flow3"), "tutorial_first");
    // The start-up and the first main menu both ask: the configuration starts once.
    AnalyticsService::Init();
    Frames(4);
    EXPECT_EQ(config.activations, 1);
    EXPECT_EQ(dispatched, 1);
    EXPECT_TRUE(Logged("RemoteConfig configured and ready!"));
    EXPECT_TRUE(Logged("Fetch completed successfully!"));
    EXPECT_TRUE(Logged("Remote data loaded and ready (last fetch time 2026-12-30 10:00:00)."));
}

TEST_F(RemoteConfig, ThrottledFailedPendingAndMissingDependenciesActivateNothing) {
    struct Case {
        std::string dependencies;
        IRemoteConfig::TaskOutcome outcome;
        IRemoteConfig::FetchStatus status;
        IRemoteConfig::FailureReason reason;
        const char* wantLog;
        const char* why;
    };
    // The last case reports a completed task and a successful fetch, so the dependency text alone
    // must stop it. In the first three it is the fetch that must not lead to an activation.
    const Case cases[] = {
        {"available", IRemoteConfig::TaskOutcome::Faulted, IRemoteConfig::FetchStatus::Failure,
         IRemoteConfig::FailureReason::Throttled, "Fetch throttled until 2026-12-30 11:00:00", "throttled"},
        {"available", IRemoteConfig::TaskOutcome::Faulted, IRemoteConfig::FetchStatus::Failure,
         IRemoteConfig::FailureReason::Error, "Fetch failed for unknown reason", "failed"},
        {"available", IRemoteConfig::TaskOutcome::Canceled, IRemoteConfig::FetchStatus::Pending,
         IRemoteConfig::FailureReason::Error, "Latest Fetch call still pending.", "pending stops"},
        {"missing", IRemoteConfig::TaskOutcome::Completed, IRemoteConfig::FetchStatus::Success,
         IRemoteConfig::FailureReason::Error, "Could not resolve all dependencies of the analytics service: missing",
         "no remote configuration in this run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        logs.clear();
        dispatched = 0;
        // A new double drops the active values and the activation count of the round before. Its
        // address stays the same, and the service gave up the pointer at the end of that round.
        config = RemoteConfigDouble();
        config.dependencies = c.dependencies;
        config.outcome = c.outcome;
        config.last.Status = c.status;
        config.last.Reason = c.reason;
        config.last.ThrottledEndTime = "2026-12-30 11:00:00";
        // Differs from the default, so a wrong activation would read bigworld_first instead of
        // base.
        config.fetched = {{"tutorial_flow3", "bigworld_first"}};
        Run();
        EXPECT_TRUE(Logged(c.wantLog));
        EXPECT_EQ(config.activations, 0);
        EXPECT_EQ(dispatched, 0);
        EXPECT_EQ(AnalyticsService::GetRemoteConfigString("tutorial_flow3"), "base");
        // Each round expects its own log line after logs was emptied, so Init has to start the
        // configuration afresh once the double is handed over again.
        AnalyticsService::SetRemoteConfig(nullptr);
    }
}

TEST(AnalyticsParams, TypedParametersAndTheAdImpressionInOrder) {
    std::vector<std::pair<std::string, AnalyticsService::OrderedParams>> app;
    std::vector<std::pair<std::string, AnalyticsService::Params>> stats;
    // Both sinks write to local vectors by reference and copy the name, since a string_view does
    // not own its text. The former sinks are kept to be put back.
    auto oldApp = AnalyticsService::SetAppSink(
        [&](std::string_view n, const AnalyticsService::OrderedParams& p) { app.emplace_back(std::string(n), p); });
    auto oldStats = AnalyticsService::SetSink(
        [&](std::string_view n, const AnalyticsService::Params& p) { stats.emplace_back(std::string(n), p); });
    AnalyticsService::LogAdImpression("mediation", "network", "Interstitial", "USD", 0.25);
    AnalyticsService::LogEvent("Main Menu");
    // Restored before the first ASSERT, because a failing ASSERT leaves the test at once and would
    // leave sinks that refer to destroyed vectors.
    AnalyticsService::SetAppSink(std::move(oldApp));
    AnalyticsService::SetSink(std::move(oldStats));

    ASSERT_EQ(app.size(), 2u);
    EXPECT_EQ(app[0].first, "ad_impression");
    // The comparison covers order and type as well as content: the revenue must arrive as the
    // number 0.25, not as text.
    const AnalyticsService::OrderedParams want{{"ad_platform", std::string("mediation")},
                                               {"ad_source", std::string("network")},
                                               {"ad_format", std::string("Interstitial")},
                                               {"currency", std::string("USD")},
                                               {"value", 0.25}};
    EXPECT_EQ(app[0].second, want);
    EXPECT_EQ(app[1].first, "Main Menu") << "a bare event reaches both services";
    ASSERT_EQ(stats.size(), 1u) << "the revenue goes to the app-analytics service only";
    EXPECT_EQ(stats[0].first, "Main Menu");
}

}  // namespace
