#include "app/services/AnalyticsService.h"

namespace {

AnalyticsService::Sink& CurrentSink() {
    static AnalyticsService::Sink sink;
    return sink;
}

}  // namespace

void AnalyticsService::LogEvent(std::string_view name) {
    if (auto& sink = CurrentSink()) sink(name, {});
}

void AnalyticsService::LogEventWithParams(std::string_view name, const Params& params) {
    if (auto& sink = CurrentSink()) sink(name, params);
}

void AnalyticsService::LogAdImpression(std::string_view platform, std::string_view source, std::string_view format,
                                       std::string_view currency, double value) {
    LogEventWithParams("ad_impression", {{"ad_platform", std::string(platform)},
                                         {"ad_source", std::string(source)},
                                         {"ad_format", std::string(format)},
                                         {"currency", std::string(currency)},
                                         {"value", value}});
}

AnalyticsService::Sink AnalyticsService::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}
