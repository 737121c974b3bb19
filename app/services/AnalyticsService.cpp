/*
 * Passes usage events to two replaceable sinks and brings up the remote configuration. The start
 * is a chain in which each step begins the next from its callback: Init checks dependencies, then
 * defaults are set, values fetched and finally activated, which calls FetchedAndActivated. A step
 * that fails logs and ends the chain, with no retry here. Callbacks after the dependency check are
 * posted to the main thread, and the service pointer is read anew at each step because it can be
 * replaced in between.
 */
#include "app/services/AnalyticsService.h"

#include "app/services/IRemoteConfig.h"
#include "engine/platform/Debug.h"
#include "engine/platform/MainThreadQueue.h"

namespace {

// A function-local static is built on first use, so a sink can be set or used even during another
// file's static initialisation.
AnalyticsService::Sink& CurrentSink() {
    static AnalyticsService::Sink sink;
    return sink;
}

AnalyticsService::AppSink& CurrentAppSink() {
    static AnalyticsService::AppSink sink;
    return sink;
}

IRemoteConfig*& Config() {
    static IRemoteConfig* config = nullptr;
    return config;
}

// Whether Init started the configuration already: it is started once per service.
bool& Started() {
    static bool started = false;
    return started;
}

const std::map<std::string, std::string>& Defaults() {
    // These values serve twice: they are handed to the service and also answer
    // GetRemoteConfigString when the service has none.
    static const std::map<std::string, std::string> defaults{{"tutorial_flow3", "base"}};
    return defaults;
}

// The service may finish on its own thread; what follows touches game state.
template <typename... A>
std::function<void(A...)> OnMainThread(std::function<void(A...)> f) {
    // The arguments are captured by value, because the posted call runs after the service's
    // callback has returned.
    return [f = std::move(f)](A... args) { MainThreadQueue::Post([f, args...] { f(args...); }); };
}

}  // namespace

void AnalyticsService::LogEvent(std::string_view name) {
    // An unset sink is an empty function and is skipped, so reporting without sinks does nothing.
    if (auto& sink = CurrentSink()) sink(name, {});
    if (auto& sink = CurrentAppSink()) sink(name, {});
}

void AnalyticsService::LogEventWithParams(std::string_view name, const Params& params) {
    if (auto& sink = CurrentSink()) sink(name, params);
}

void AnalyticsService::LogAdImpression(std::string_view platform, std::string_view source, std::string_view format,
                                       std::string_view currency, double value) {
    if (auto& sink = CurrentAppSink())
        sink("ad_impression", {{"ad_platform", std::string(platform)},
                               {"ad_source", std::string(source)},
                               {"ad_format", std::string(format)},
                               {"currency", std::string(currency)},
                               {"value", value}});
}

void AnalyticsService::Init() {
    IRemoteConfig* config = Config();
    if (!config || Started()) return;
    // Set before the check begins, so a second Init while it is still running returns too.
    Started() = true;
    // Only this continuation may stay off the main thread: it starts the next step and nothing else.
    config->CheckDependencies([](const std::string& result) {
        // Any other result stops the chain, leaving the built-in defaults as the fallback.
        if (result == "available") {
            SetRemoteConfigDefaults();
        } else {
            Debug::LogError("Could not resolve all dependencies of the analytics service: " + result);
        }
    });
}

void AnalyticsService::SetRemoteConfigDefaults() {
    IRemoteConfig* config = Config();
    if (!config) return;
    config->SetDefaults(Defaults(), OnMainThread(std::function<void()>([] {
                            Debug::Log("RemoteConfig configured and ready!");
                            // Means that the defaults are in place, not that fetched values are
                            // active; the fetch only starts on the next line.
                            RemoteConfigReady = true;
                            FetchRemoteConfig();
                        })));
}

void AnalyticsService::FetchRemoteConfig() {
    IRemoteConfig* config = Config();
    if (!config) return;
    Debug::Log("Fetching data...");
    config->Fetch(OnMainThread(std::function<void(IRemoteConfig::TaskOutcome)>([](IRemoteConfig::TaskOutcome outcome) {
        IRemoteConfig* config = Config();
        if (!config) return;
        // The task outcome is only logged. What happens next depends on the fetch status read
        // below, so even a cancelled task goes on to that check.
        switch (outcome) {
            case IRemoteConfig::TaskOutcome::Canceled: Debug::Log("Fetch canceled."); break;
            case IRemoteConfig::TaskOutcome::Faulted: Debug::Log("Fetch encountered an error."); break;
            case IRemoteConfig::TaskOutcome::Completed: Debug::Log("Fetch completed successfully!"); break;
        }
        const IRemoteConfig::LastFetch info = config->LastFetchInfo();
        switch (info.Status) {
            case IRemoteConfig::FetchStatus::Pending: Debug::Log("Latest Fetch call still pending."); return;
            case IRemoteConfig::FetchStatus::Failure:
                if (info.Reason == IRemoteConfig::FailureReason::Throttled)
                    Debug::Log("Fetch throttled until " + info.ThrottledEndTime);
                else
                    Debug::Log("Fetch failed for unknown reason");
                return;
            case IRemoteConfig::FetchStatus::Success:
                // Fetched values take effect only through activation, so listeners are told from
                // its callback; the fetch time is copied because info is gone by then.
                config->Activate(OnMainThread(std::function<void()>([fetchTime = info.FetchTime] {
                    Debug::Log("Remote data loaded and ready (last fetch time " + fetchTime + ").");
                    if (FetchedAndActivated) FetchedAndActivated();
                })));
                return;
        }
    })));
}

std::string AnalyticsService::GetRemoteConfigString(std::string_view key) {
    // Looks in the service first, then in the defaults, and gives an empty string for a key in
    // neither. Without a service "tutorial_flow3" gives "base".
    if (IRemoteConfig* config = Config())
        if (auto value = config->GetString(key)) return *value;
    const auto d = Defaults().find(std::string(key));
    return d == Defaults().end() ? std::string() : d->second;
}

AnalyticsService::Sink AnalyticsService::SetSink(Sink sink) {
    // The old sink is moved out before the slot is overwritten, so the caller can put it back
    // later.
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

AnalyticsService::AppSink AnalyticsService::SetAppSink(AppSink sink) {
    AppSink previous = std::move(CurrentAppSink());
    CurrentAppSink() = std::move(sink);
    return previous;
}

void AnalyticsService::SetRemoteConfig(IRemoteConfig* config) {
    Config() = config;
    // Lets Init run for the new service; setting the same one again also permits a restart.
    Started() = false;
    // Only removing the service clears the flag; after a swap to another one it keeps its old
    // value until the defaults are set again.
    if (!config) RemoteConfigReady = false;
}
