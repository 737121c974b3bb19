#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/net/RelayLimits.h"

struct RelayServerOptions {
    std::string address = "127.0.0.1";
    std::uint16_t port = 5055;  // 0 picks a free one
    std::string region = "local";
    std::size_t maxClients = 1024;
    int secretWorkers = 2;
    RelayLimits limits;
    // The save endpoint; empty storage turns it off.
    std::string storageDir;
    std::uint16_t httpPort = 8080;  // 0 picks a free one
    std::string publicUrl;          // base of returned addresses; default http://address:httpPort
    std::size_t maxUploadBytes = 16u << 20;
    std::size_t maxInflatedBytes = 128u << 20;
    std::size_t maxStorageBytes = 1u << 30;
};
