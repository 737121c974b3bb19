#include "engine/net/NetHub.h"

#include <algorithm>
#include <deque>
#include <map>
#include <random>

#include "engine/net/RealtimeClient.h"
#include "engine/net/RoomService.h"
#include "engine/net/detail/SecretHash.h"

namespace net_detail {

struct HubLink {
    ClientId id = 0;
    bool connected = false, closed = false;
    std::deque<TransportEvent> inbox;
};

struct HubCore final : IRoomHost {
    struct Inbound {
        std::shared_ptr<HubLink> link;
        enum class Kind { Connect, Frame, Close } kind;
        std::vector<std::uint8_t> data;
        bool reliable = true;
    };

    explicit HubCore(RelayLimits limits, std::string region) : service(*this, limits, std::move(region)) {}

    void Send(ClientId client, const Frame& frame, bool reliable) override {
        auto it = links.find(client);
        if (it == links.end()) return;
        TransportEvent e;
        e.kind = TransportEvent::Kind::Frame;
        e.data = *frame;
        e.reliable = reliable;
        outbox.emplace_back(it->second, std::move(e));
    }
    // In an inbox is delivered here.
    void SendRoomList(ClientId client, const Frame& frame) override {
        Send(client, frame, true);
        listsSent.push_back(client);
    }
    void Drop(ClientId client, DisconnectCause cause) override {
        auto it = links.find(client);
        if (it == links.end()) return;
        TransportEvent e;
        e.kind = TransportEvent::Kind::Disconnected;
        e.cause = cause;
        outbox.emplace_back(it->second, std::move(e));
        dropped.push_back(client);
    }
    void RunSecretJob(SecretJob job) override { jobs.push_back(std::move(job)); }

    // Loses or shuffles the unreliable frames of one batch, keeping reliable ones in place.
    template <class T, class IsUnreliable> void Disturb(std::deque<T>& batch, IsUnreliable unreliable) {
        if (faults.dropUnreliable <= 0 && !faults.reorderUnreliable) return;
        std::vector<std::size_t> slots;
        std::deque<T> kept;
        std::uniform_real_distribution<double> chance(0, 1);
        for (auto& item : batch) {
            if (unreliable(item) && chance(rng) < faults.dropUnreliable) continue;
            if (unreliable(item)) slots.push_back(kept.size());
            kept.push_back(std::move(item));
        }
        if (faults.reorderUnreliable && slots.size() > 1) {
            std::vector<T> moved;
            for (std::size_t s : slots) moved.push_back(std::move(kept[s]));
            std::shuffle(moved.begin(), moved.end(), rng);
            for (std::size_t i = 0; i < slots.size(); ++i) kept[slots[i]] = std::move(moved[i]);
        }
        batch = std::move(kept);
    }

    void Step() {
        std::deque<Inbound> batch;
        batch.swap(inbound);
        Disturb(batch, [](const Inbound& in) { return in.kind == Inbound::Kind::Frame && !in.reliable; });
        for (auto& in : batch) {
            HubLink& link = *in.link;
            switch (in.kind) {
            case Inbound::Kind::Connect: {
                link.id = service.AddClient("hub-" + std::to_string(nextOrigin++), time);
                links[link.id] = in.link;
                link.connected = true;
                TransportEvent e;
                e.kind = TransportEvent::Kind::Connected;
                link.inbox.push_back(std::move(e));
                break;
            }
            case Inbound::Kind::Frame:
                if (link.connected && !link.closed) service.OnFrame(link.id, in.data.data(), in.data.size(), in.reliable, time);
                break;
            case Inbound::Kind::Close:
                if (link.connected) {
                    service.RemoveClient(link.id, time);
                    links.erase(link.id);
                    link.connected = false;
                }
                break;
            }
        }
        std::vector<SecretJob> ready;
        ready.swap(jobs);
        for (SecretJob& job : ready) {
            const SecretResult r = RunSecret(job);
            service.OnSecretDone(job.ticket, r.ok, r.hash, time);
        }
        service.Tick(time);
        Disturb(outbox, [](const auto& item) {
            return item.second.kind == TransportEvent::Kind::Frame && !item.second.reliable;
        });
        for (auto& [link, e] : outbox)
            if (!link->closed) link->inbox.push_back(std::move(e));
        outbox.clear();
        std::vector<ClientId> delivered;
        delivered.swap(listsSent);
        for (ClientId id : delivered) service.OnRoomListDelivered(id);
        for (ClientId id : dropped) {
            service.RemoveClient(id, time);
            auto it = links.find(id);
            if (it != links.end()) {
                it->second->connected = false;
                links.erase(it);
            }
        }
        dropped.clear();
    }

    RoomService service;
    std::map<ClientId, std::shared_ptr<HubLink>> links;
    std::deque<Inbound> inbound;
    std::deque<std::pair<std::shared_ptr<HubLink>, TransportEvent>> outbox;
    std::vector<ClientId> dropped;
    std::vector<SecretJob> jobs;
    std::vector<ClientId> listsSent;
    double time = 0;
    int nextOrigin = 1;
    NetHub::Faults faults;
    std::mt19937 rng{1};
};

namespace {
class HubTransport final : public INetTransport {
public:
    explicit HubTransport(std::shared_ptr<HubCore> core) : core_(std::move(core)) {}
    ~HubTransport() override { Disconnect(); }

    bool Connect(const std::string&) override {
        link_ = std::make_shared<HubLink>();
        core_->inbound.push_back({link_, HubCore::Inbound::Kind::Connect, {}, true});
        return true;
    }
    void Send(const std::vector<std::uint8_t>& frame, bool reliable) override {
        if (link_ && !link_->closed) core_->inbound.push_back({link_, HubCore::Inbound::Kind::Frame, frame, reliable});
    }
    void Disconnect() override {
        if (!link_ || link_->closed) return;
        core_->inbound.push_back({link_, HubCore::Inbound::Kind::Close, {}, true});
        link_->closed = true;
        link_->inbox.clear();
    }
    void Poll(std::vector<TransportEvent>& out) override {
        if (!link_) return;
        while (!link_->inbox.empty()) {
            out.push_back(std::move(link_->inbox.front()));
            link_->inbox.pop_front();
        }
    }

private:
    std::shared_ptr<HubCore> core_;
    std::shared_ptr<HubLink> link_;
};
}  // namespace

}  // namespace net_detail

NetHub::NetHub(RelayLimits limits, std::string region)
    : core_(std::make_shared<net_detail::HubCore>(limits, std::move(region))) {}

NetHub::~NetHub() = default;

std::unique_ptr<INetTransport> NetHub::CreateTransport() { return std::make_unique<net_detail::HubTransport>(core_); }

void NetHub::Step() { core_->Step(); }

void NetHub::Pump(std::initializer_list<RealtimeClient*> clients, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        Step();
        for (RealtimeClient* c : clients) c->Service();
    }
}

void NetHub::AdvanceTime(double seconds) { core_->time += seconds; }
double NetHub::now() const { return core_->time; }

void NetHub::SetFaults(Faults faults) {
    core_->faults = faults;
    core_->rng.seed(faults.seed);
}

int NetHub::clientCount() const { return core_->service.clientCount(); }
int NetHub::roomCount() const { return core_->service.roomCount(); }

RelayLimits NetHub::TestLimits() {
    RelayLimits limits;
    limits.hashOpsLimit = 1;
    limits.hashMemLimit = 8192;
    return limits;
}
