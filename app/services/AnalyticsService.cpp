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

AnalyticsService::Sink AnalyticsService::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}
