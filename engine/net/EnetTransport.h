#pragma once
#include <string>

#include "engine/net/INetTransport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

// ENet over UDP to brickmor-relay. Address: "host:port". Reliable frames go on channel 0,
// ordered together with the room notices; unreliable ones on channel 1. Serviced from Poll.
class EnetTransport final : public INetTransport {
public:
    EnetTransport();
    ~EnetTransport() override;
    bool Connect(const std::string& address) override;
    void Send(const std::vector<std::uint8_t>& frame, bool reliable) override;
    void Disconnect() override;
    void Poll(std::vector<TransportEvent>& out) override;

private:
    void Close();
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
};
