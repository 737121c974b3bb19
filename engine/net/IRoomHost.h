#pragma once
#include <cstdint>
#include <string>

#include "engine/net/DisconnectCause.h"
#include "engine/net/detail/Protocol.h"

using ClientId = std::uint64_t;

// A slow password job: hashing a new room's secret, or checking a join's secret against a hash.
// Hosts run it off their network thread and answer no earlier than notBefore.
struct SecretJob {
    std::uint64_t ticket = 0;
    std::string secret;
    std::string hash;  // empty: hash secret; else verify secret against it
    double notBefore = 0;
    unsigned long long opsLimit = 0;
    std::size_t memLimit = 0;
};

// What the room logic needs from whoever carries its frames (the hub or the relay server).
class IRoomHost {
public:
    virtual ~IRoomHost() = default;
    virtual void Send(ClientId client, const net_detail::Frame& frame, bool reliable) = 0;
    // Ends the connection after the frames already sent; the host then calls RemoveClient.
    virtual void Drop(ClientId client, DisconnectCause cause) = 0;
    // Answer with RoomService::OnSecretDone.
    virtual void RunSecretJob(SecretJob job) = 0;
};
