#pragma once
#include <cstdint>
#include <string>

#include "engine/net/DisconnectCause.h"
#include "engine/net/detail/Protocol.h"

using ClientId = std::uint64_t;

// A slow password job: hashing a new room's secret, or checking a join's secret against a hash.
// Hosts run it off their network thread and answer as soon as it is done; the service itself holds
// a delayed answer back, so a job's slot is free once its hash is.
struct SecretJob {
    std::uint64_t ticket = 0;
    std::string secret;
    std::string hash;  // empty: hash secret; else verify secret against it
    unsigned long long opsLimit = 0;
    std::size_t memLimit = 0;
};

// What the room logic needs from whoever carries its frames (the hub or the relay server).
class IRoomHost {
public:
    virtual ~IRoomHost() = default;
    virtual void Send(ClientId client, const net_detail::Frame& frame, bool reliable) = 0;
    // A whole room list (reliable): answer with RoomService::OnRoomListDelivered once the peer has
    // it or is gone, so a client that does not read holds at most one.
    virtual void SendRoomList(ClientId client, const net_detail::Frame& frame) = 0;
    // Ends the connection after the frames already sent; the host then calls RemoveClient.
    virtual void Drop(ClientId client, DisconnectCause cause) = 0;
    // Answer with RoomService::OnSecretDone.
    virtual void RunSecretJob(SecretJob job) = 0;
};
