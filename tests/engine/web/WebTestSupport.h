/*
 * Supports tests whose work completes on the main-thread queue: waiting drains that queue on the
 * calling thread, which stands in for the frame loop. PumpFor reuses PumpUntil with a condition
 * that stays false, so it drains for its whole time. A scratch folder lives as long as its owner
 * object, and a shell helper returns a command's output.
 */
#pragma once
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/platform/MainThreadQueue.h"

// Runs main-thread jobs (as the frame loop would) until `done` or a few seconds passed.
template <class Pred>
bool PumpUntil(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        MainThreadQueue::Drain();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A last drain and test after the deadline: a job queued during the final sleep still counts,
    // and a zero limit still tests once.
    MainThreadQueue::Drain();
    return done();
}

inline void PumpFor(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, time);
}

class WebTempDir {
public:
    WebTempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("brickmor-web-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can come round again, so a leftover folder of that name is cleared first.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~WebTempDir() {
        // With an error_code a failed removal cannot throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& n) const { return path_ / n; }
    std::size_t count() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path_)) ++n;
        return n;
    }

private:
    std::filesystem::path path_;
};

inline std::string RunCommand(const std::string& cmd) {
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (pipe == nullptr) return "<popen failed>";
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
    ::pclose(pipe);
    return out;
}
