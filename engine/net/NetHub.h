#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/net/INetTransport.h"
#include "engine/net/RelayLimits.h"

class RealtimeClient;
namespace net_detail {
struct HubCore;
}

// Several clients and the room service in one process, stepped by hand (tests). The service is
// the relay server's own RoomService. Unreliable frames can be dropped or reordered on purpose.
class NetHub {
public:
    struct Faults {
        double dropUnreliable = 0;  // chance that an unreliable frame is lost
        bool reorderUnreliable = false;
        std::uint32_t seed = 1;
    };

    explicit NetHub(RelayLimits limits = TestLimits(), std::string region = "hub");
    ~NetHub();

    // A transport for RealtimeClient; any address connects.
    std::unique_ptr<INetTransport> CreateTransport();
    // Delivers what clients sent to the service and what the service sent to the clients' inboxes.
    void Step();
    // Step, then Service on each client, a few rounds: enough for a request and its answers.
    void Pump(std::initializer_list<RealtimeClient*> clients, int rounds = 4);
    void AdvanceTime(double seconds);
    double now() const;
    void SetFaults(Faults faults);
    int clientCount() const;
    int roomCount() const;

    // Cheap password hashing, so tests stay fast.
    static RelayLimits TestLimits();

private:
    std::shared_ptr<net_detail::HubCore> core_;
};
