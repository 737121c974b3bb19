#pragma once
// What the network benchmarks share: a processor that counts the events its inner one handled, and the
// relay's server, unthrottled, on a free loopback port and a thread of its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/net/server/RelayServer.h"
#include "online/session/OnlineEventProcessor.h"

namespace benchnet {

class CountingProcessor final : public OnlineEventProcessor {
public:
    CountingProcessor(std::unique_ptr<OnlineEventProcessor> inner, long& count)
        : inner_(std::move(inner)), count_(count) {}
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        inner_->OnEvent(code, sender, content);
        ++count_;
    }

private:
    std::unique_ptr<OnlineEventProcessor> inner_;
    long& count_;
};

// Runs from construction to destruction; when it cannot start, the benchmark is skipped with the reason
// and ok() is false.
class RunningRelay {
public:
    explicit RunningRelay(benchmark::State& state) : server_(Unthrottled()) {
        std::string error;
        if (!server_.Start(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        thread_ = std::thread([this] { server_.Run(); });
    }
    RunningRelay(const RunningRelay&) = delete;
    ~RunningRelay() {
        if (!thread_.joinable()) return;
        server_.Stop();
        thread_.join();
    }
    bool ok() const { return thread_.joinable(); }
    std::string address() const { return "127.0.0.1:" + std::to_string(server_.port()); }

private:
    static RelayServerOptions Unthrottled() {
        RelayServerOptions o;
        o.port = 0;
        o.limits.messagesPerSecond = 1e9;
        o.limits.bytesPerSecond = 1e12;
        return o;
    }
    RelayServer server_;
    std::thread thread_;
};

}  // namespace benchnet
