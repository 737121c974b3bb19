#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/DisconnectCause.h"

struct TransportEvent {
    enum class Kind { Connected, Frame, Disconnected };
    Kind kind = Kind::Frame;
    std::vector<std::uint8_t> data;
    bool reliable = true;
    DisconnectCause cause = DisconnectCause::None;
};

// A link to the room service: the in-process hub or ENet over UDP. Polled from the main thread.
class INetTransport {
public:
    virtual ~INetTransport() = default;
    // Starts connecting; a Connected or Disconnected event follows through Poll.
    virtual bool Connect(const std::string& address) = 0;
    virtual void Send(const std::vector<std::uint8_t>& frame, bool reliable) = 0;
    // Ends the link after what was sent; no further events.
    virtual void Disconnect() = 0;
    virtual void Poll(std::vector<TransportEvent>& out) = 0;
};
