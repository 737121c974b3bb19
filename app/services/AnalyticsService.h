#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class IRemoteConfig;

// The one facade all usage reporting goes through, and the starter of the remote configuration.
// Desktop players report nothing and have no remote configuration; sinks can be set (tests, a debug
// overlay) to see what would have been sent: the event-statistics service gets every event with its
// parameters, the app-analytics service the bare events and the advert revenue, parameters in order.
class AnalyticsService {
public:
    using Value = std::variant<int, double, bool, std::string>;
    using Params = std::map<std::string, Value>;
    using OrderedParams = std::vector<std::pair<std::string, Value>>;
    using Sink = std::function<void(std::string_view name, const Params& params)>;
    using AppSink = std::function<void(std::string_view name, const OrderedParams& params)>;

    static void LogEvent(std::string_view name);
    static void LogEventWithParams(std::string_view name, const Params& params);
    // "ad_impression" with "ad_platform", "ad_source", "ad_format", "currency" and "value", in that order.
    static void LogAdImpression(std::string_view platform, std::string_view source, std::string_view format,
                                std::string_view currency, double value);

    // Starts the remote configuration: once its dependencies are available, the defaults, then a fetch
    // whose activation calls FetchedAndActivated. Without a remote configuration service it returns;
    // a second call for the same service does nothing (the first main menu owns the start).
    static void Init();
    static void SetRemoteConfigDefaults();
    static void FetchRemoteConfig();
    // The active value, or the default ("tutorial_flow3" is "base") while none was activated.
    static std::string GetRemoteConfigString(std::string_view key);
    static inline bool RemoteConfigReady = false;
    // Called on the main thread when a fetched configuration was activated; the app dispatches
    // "RemoteConfigFetchedAndActivated" from it.
    static inline std::function<void()> FetchedAndActivated;

    // Replace the sinks (none = report nothing); each returns the previous one.
    static Sink SetSink(Sink sink);
    static AppSink SetAppSink(AppSink sink);
    // The remote configuration service (not owned; null: none, as on the desktop).
    static void SetRemoteConfig(IRemoteConfig* config);
};
