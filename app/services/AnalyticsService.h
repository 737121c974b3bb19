#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

// The one facade all usage reporting goes through. Desktop players report nothing; a sink can be set
// (tests, a debug overlay) to see what would have been sent. Callers rely on nothing returned.
class AnalyticsService {
public:
    using Value = std::variant<int, double, bool, std::string>;
    using Params = std::map<std::string, Value>;
    using Sink = std::function<void(std::string_view name, const Params& params)>;

    static void LogEvent(std::string_view name);
    static void LogEventWithParams(std::string_view name, const Params& params);
    // Advert revenue: "ad_impression" with "ad_platform", "ad_source", "ad_format", "currency", "value".
    static void LogAdImpression(std::string_view platform, std::string_view source, std::string_view format,
                                std::string_view currency, double value);

    // Replaces the sink (none = report nothing); returns the previous one.
    static Sink SetSink(Sink sink);
};
