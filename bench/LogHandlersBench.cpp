// 100,000 log messages through the log collector and the log sender (its endpoint on a counting
// client that answers at once), against appending the same text to a string with a plain loop.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchRatios.h"
#include "app/services/LogOutputHandler.h"
#include "app/shell/LogsCollector.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

constexpr int kMessages = 100000;

std::vector<std::string> Messages() {
    std::vector<std::string> messages;
    messages.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i) messages.push_back("Multiblock Created " + std::to_string(i));
    return messages;
}

// Counts the posts and answers each one at the caller's next Answer().
class CountingHttp final : public IHttp {
public:
    HttpRequestId Send(HttpRequest, HttpCompletion done) override {
        ++posts;
        pending = std::move(done);
        return HttpRequestId(posts);
    }
    HttpRequestId Download(HttpRequest, std::filesystem::path, HttpProgress, HttpCompletion) override { return 0; }
    void Cancel(HttpRequestId) override { pending = nullptr; }
    void Answer() {
        if (auto done = std::exchange(pending, nullptr)) done(HttpResponse{});
    }
    long posts = 0;
    HttpCompletion pending;
};

void BM_PlainAppend(benchmark::State& state) {
    const std::vector<std::string> messages = Messages();
    for (auto _ : state) {
        std::string text;
        for (const std::string& m : messages) text.append("[Log] ").append(m).append("\n(stacktrace) \n");
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_BothHandlers(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    Engine::Reset();
    const std::vector<std::string> messages = Messages();
    auto* collector = GameObject::Create("Logs")->AddComponent<LogsCollector>();
    CountingHttp http;
    auto* sender = GameObject::Create("Sender")->AddComponent<LogOutputHandler>();
    sender->Endpoint = "https://logs.example/inputs/token/tag/game";
    sender->Http = &http;
    for (auto _ : state) {
        LogsCollector::ClearCollected();
        int i = 0;
        for (const std::string& m : messages) {
            collector->OnLogMessage(m, "", LogType::Log);
            sender->HandleLog(m, "", LogType::Log);
            // About ten messages a frame, each frame's post answered before the next.
            if (++i % 10 == 0) {
                sender->Update();
                http.Answer();
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.counters["posts"] = double(http.posts);
    Engine::Reset();
}

BENCHMARK(BM_PlainAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BothHandlers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("\nours / anchor:\n");
    reporter.PrintRatio("both log handlers / plain string append", "BM_BothHandlers", "BM_PlainAppend", true);
    return 0;
}
