#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The remote configuration service behind AnalyticsService: defaults, a fetch, the last fetch's status,
// activation and string values. Its completions may run on any thread; the facade moves them to the
// main thread. None exists on the desktop.
class IRemoteConfig {
public:
    enum class TaskOutcome { Completed, Faulted, Canceled };
    enum class FetchStatus { Pending, Success, Failure };
    enum class FailureReason { Error, Throttled };
    struct LastFetch {
        FetchStatus Status = FetchStatus::Pending;
        FailureReason Reason = FailureReason::Error;
        std::string ThrottledEndTime;  // when Reason is Throttled
        std::string FetchTime;         // of the last successful fetch
    };

    virtual ~IRemoteConfig() = default;
    // The service's check of what it needs on the device: "available" or the name of what is missing.
    virtual void CheckDependencies(std::function<void(std::string result)> done) = 0;
    virtual void SetDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) = 0;
    // With the service's default cache period.
    virtual void Fetch(std::function<void(TaskOutcome)> done) = 0;
    virtual LastFetch LastFetchInfo() const = 0;
    virtual void Activate(std::function<void()> done) = 0;
    // The active value (a default until a fetched configuration is activated); none for an unknown key.
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
};
