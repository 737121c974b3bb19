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
    // Connections from one address; more are not answered.
    std::size_t maxClientsPerAddress = 64;
    // Bytes sent to one client and not yet acknowledged; past it the client is dropped.
    std::size_t maxQueuedBytes = 64u << 20;
    int secretWorkers = 2;
    RelayLimits limits;
    // The save endpoint; empty storage turns it off.
    std::string storageDir;
    std::uint16_t httpPort = 8080;  // 0 picks a free one
    std::string publicUrl;          // base of returned addresses; default http://address:httpPort
    std::size_t maxUploadBytes = 16u << 20;
    std::size_t maxInflatedBytes = 128u << 20;
    std::size_t maxStorageBytes = 1u << 30;
    std::size_t maxStorageBytesPerAddress = 128u << 20;  // of the saves one address has stored
    double saveLifetimeSeconds = 24 * 3600;               // a stored save is deleted after this
    // Upload connections from one address, the time a whole request may take, and the rate a
    // request must keep once a grace of a quarter of that time (at most 10 s) is over.
    unsigned uploadConnectionsPerAddress = 4;
    double requestSeconds = 120;
    double minUploadBytesPerSecond = 4096;
};
