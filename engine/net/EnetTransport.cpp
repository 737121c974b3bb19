#include "engine/net/EnetTransport.h"

#include <enet/enet.h>

#include "engine/net/detail/EnetGlobal.h"
#include "engine/platform/Debug.h"

namespace {
constexpr enet_uint8 kReliableChannel = 0, kUnreliableChannel = 1;
}

EnetTransport::EnetTransport() = default;

EnetTransport::~EnetTransport() { Disconnect(); }

bool EnetTransport::Connect(const std::string& address) {
    Close();
    if (!net_detail::EnsureEnet()) return false;
    const auto colon = address.rfind(':');
    if (colon == std::string::npos) return false;
    ENetAddress addr{};
    const std::string host = address.substr(0, colon);
    int port = 0;
    try {
        port = std::stoi(address.substr(colon + 1));
    } catch (...) {
        return false;
    }
    if (port <= 0 || port > 65535 || enet_address_set_host(&addr, host.c_str()) != 0) return false;
    addr.port = static_cast<enet_uint16>(port);
    host_ = enet_host_create(nullptr, 1, 2, 0, 0);
    if (!host_) return false;
    peer_ = enet_host_connect(host_, &addr, 2, 0);
    if (!peer_) {
        Close();
        return false;
    }
    enet_peer_timeout(peer_, 0, 3000, 10000);
    return true;
}

void EnetTransport::Send(const std::vector<std::uint8_t>& frame, bool reliable) {
    if (!peer_ || !connected_) return;
    ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(peer_, reliable ? kReliableChannel : kUnreliableChannel, packet) != 0) enet_packet_destroy(packet);
}

void EnetTransport::Disconnect() {
    if (peer_ && connected_) {
        enet_peer_disconnect_later(peer_, static_cast<enet_uint32>(DisconnectCause::DisconnectByClientLogic));
        // Give the disconnect a short moment to leave; the server times the peer out otherwise.
        ENetEvent e;
        for (int i = 0; i < 20 && enet_host_service(host_, &e, 5) >= 0; ++i) {
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) break;
        }
    }
    Close();
}

void EnetTransport::Close() {
    if (host_) enet_host_destroy(host_);
    host_ = nullptr;
    peer_ = nullptr;
    connected_ = false;
}

void EnetTransport::Poll(std::vector<TransportEvent>& out) {
    if (!host_) return;
    ENetEvent e;
    int r = enet_host_service(host_, &e, 0);
    while (r > 0) {
        TransportEvent t;
        switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            connected_ = true;
            t.kind = TransportEvent::Kind::Connected;
            out.push_back(std::move(t));
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            t.kind = TransportEvent::Kind::Frame;
            t.data.assign(e.packet->data, e.packet->data + e.packet->dataLength);
            t.reliable = (e.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
            enet_packet_destroy(e.packet);
            out.push_back(std::move(t));
            break;
        case ENET_EVENT_TYPE_DISCONNECT: {
            t.kind = TransportEvent::Kind::Disconnected;
            if (!connected_)
                t.cause = DisconnectCause::ExceptionOnConnect;
            else if (e.data > 0 && e.data <= static_cast<enet_uint32>(DisconnectCause::VersionRefused))
                t.cause = static_cast<DisconnectCause>(e.data);
            else
                t.cause = DisconnectCause::ServerTimeout;
            out.push_back(std::move(t));
            Close();
            return;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
        }
        r = enet_host_check_events(host_, &e);
    }
    if (r < 0) {
        TransportEvent t;
        t.kind = TransportEvent::Kind::Disconnected;
        t.cause = DisconnectCause::ServerTimeout;
        out.push_back(std::move(t));
        Close();
        return;
    }
    enet_host_flush(host_);
}
