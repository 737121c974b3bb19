#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/server/RelayServerOptions.h"

class SaveEndpoint;

// brickmor-relay's body: one thread (the caller of Run) owns the ENet host and the room logic;
// password hashing and checking run on worker threads and come back to it.
class RelayServer {
public:
    explicit RelayServer(RelayServerOptions options);
    ~RelayServer();

    [[nodiscard]] bool Start(std::string* error);
    std::uint16_t port() const { return port_; }
    std::uint16_t httpPort() const;
    // Serves until Stop (from any thread or a signal handler's flag).
    void Run();
    void Stop() { stop_ = true; }

private:
    struct Impl;
    RelayServerOptions options_;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<SaveEndpoint> endpoint_;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
};
