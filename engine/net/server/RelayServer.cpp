#include "engine/net/server/RelayServer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <arpa/inet.h>
#include <enet/enet.h>

#include "engine/net/RoomService.h"
#include "engine/net/detail/EnetGlobal.h"
#include "engine/net/detail/SecretHash.h"
#include "engine/net/server/SaveEndpoint.h"
#include "engine/platform/Debug.h"

namespace {

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string Origin(const ENetAddress& address) {
    char text[64] = {};
    in_addr a{};
    a.s_addr = address.host;
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

}  // namespace

struct RelayServer::Impl final : IRoomHost {
    struct Done {
        std::uint64_t ticket;
        bool ok;
        std::string hash;
        double due;
    };

    explicit Impl(const RelayServerOptions& o) : service(*this, o.limits, o.region) {}

    ~Impl() override {
        {
            std::lock_guard lock(mutex);
            quit = true;
        }
        wake.notify_all();
        for (auto& t : workers) t.join();
        if (host) enet_host_destroy(host);
    }

    void Send(ClientId client, const net_detail::Frame& frame, bool reliable) override {
        auto it = peers.find(client);
        if (it == peers.end()) return;
        // One event fans out to many peers: ENet counts references, so they share one packet.
        ENetPacket* packet = frame == lastFrame && reliable == lastReliable ? lastPacket : nullptr;
        if (!packet) {
            packet = enet_packet_create(frame->data(), frame->size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
            lastFrame = frame;  // held, so no later frame can take its address
            lastPacket = packet;
            lastReliable = reliable;
        }
        if (enet_peer_send(it->second, reliable ? 0 : 1, packet) != 0 && packet->referenceCount == 0) {
            enet_packet_destroy(packet);
            lastFrame.reset();
            lastPacket = nullptr;
        }
    }
    // A shared packet lives only while the frame that made it is being sent.
    void ForgetPacket() {
        if (lastPacket && lastPacket->referenceCount == 0) enet_packet_destroy(lastPacket);
        lastFrame.reset();
        lastPacket = nullptr;
    }
    void Drop(ClientId client, DisconnectCause cause) override {
        auto it = peers.find(client);
        if (it != peers.end()) enet_peer_disconnect_later(it->second, static_cast<enet_uint32>(cause));
    }
    void RunSecretJob(SecretJob job) override {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

    void Work() {
        for (;;) {
            SecretJob job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return quit || !jobs.empty(); });
                if (quit) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            const net_detail::SecretResult r = net_detail::RunSecret(job);
            std::lock_guard lock(mutex);
            done.push_back(Done{job.ticket, r.ok, r.hash, job.notBefore});
        }
    }

    void DeliverSecrets(double now) {
        std::vector<Done> ready;
        {
            std::lock_guard lock(mutex);
            for (auto it = done.begin(); it != done.end();) {
                if (it->due <= now) {
                    ready.push_back(std::move(*it));
                    it = done.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (auto& d : ready) {
            service.OnSecretDone(d.ticket, d.ok, std::move(d.hash), now);
            ForgetPacket();
        }
    }

    void Handle(ENetEvent& e, double now) {
        switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            const ClientId id = service.AddClient(Origin(e.peer->address), now);
            e.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
            peers[id] = e.peer;
            enet_peer_timeout(e.peer, 0, 5000, 15000);
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            const auto id = static_cast<ClientId>(reinterpret_cast<std::uintptr_t>(e.peer->data));
            const bool reliable = (e.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
            service.OnFrame(id, e.packet->data, e.packet->dataLength, reliable, now);
            ForgetPacket();
            enet_packet_destroy(e.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            const auto id = static_cast<ClientId>(reinterpret_cast<std::uintptr_t>(e.peer->data));
            peers.erase(id);
            service.RemoveClient(id, now);
            ForgetPacket();
            e.peer->data = nullptr;
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }

    RoomService service;
    ENetHost* host = nullptr;
    std::unordered_map<ClientId, ENetPeer*> peers;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<SecretJob> jobs;
    std::vector<Done> done;
    std::vector<std::thread> workers;
    bool quit = false;
    net_detail::Frame lastFrame;
    ENetPacket* lastPacket = nullptr;
    bool lastReliable = false;
};

RelayServer::RelayServer(RelayServerOptions options) : options_(std::move(options)) {}

RelayServer::~RelayServer() = default;

std::uint16_t RelayServer::httpPort() const { return endpoint_ ? endpoint_->port() : 0; }

bool RelayServer::Start(std::string* error) {
    if (!net_detail::EnsureEnet()) {
        if (error) *error = "ENet did not initialise";
        return false;
    }
    impl_ = std::make_unique<Impl>(options_);
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, options_.address.c_str()) != 0) {
        if (error) *error = "bad address " + options_.address;
        return false;
    }
    address.port = options_.port;
    impl_->host = enet_host_create(&address, options_.maxClients, 2, 0, 0);
    if (!impl_->host) {
        if (error) *error = "cannot listen on " + options_.address + ":" + std::to_string(options_.port);
        return false;
    }
    impl_->host->maximumPacketSize = options_.limits.maxFrameBytes + 1024;
    // ENet fills in the port it was given; read the socket's own for port 0.
    ENetAddress bound{};
    if (enet_socket_get_address(impl_->host->socket, &bound) == 0) port_ = bound.port;
    if (!options_.storageDir.empty()) {
        endpoint_ = std::make_unique<SaveEndpoint>(options_);
        if (!endpoint_->Start(error)) return false;
    }
    for (int i = 0; i < std::max(1, options_.secretWorkers); ++i) impl_->workers.emplace_back([this] { impl_->Work(); });
    return true;
}

void RelayServer::Run() {
    ENetEvent e;
    while (!stop_) {
        double now = Now();
        int r = enet_host_service(impl_->host, &e, 2);
        while (r > 0) {
            impl_->Handle(e, now);
            r = enet_host_check_events(impl_->host, &e);
        }
        now = Now();
        impl_->DeliverSecrets(now);
        impl_->service.Tick(now);
        impl_->ForgetPacket();
        enet_host_flush(impl_->host);
    }
    for (auto& [id, peer] : impl_->peers)
        enet_peer_disconnect_now(peer, static_cast<enet_uint32>(DisconnectCause::DisconnectByServerLogic));
    enet_host_flush(impl_->host);
    if (endpoint_) endpoint_->Stop();
}
