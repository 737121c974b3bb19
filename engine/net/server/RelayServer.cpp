/*
 * Runs the relay's network loop: ENet events become calls into RoomService, and the service
 * answers through the IRoomHost methods of Impl, which queue packets for ENet. While Run is going,
 * its thread alone touches the host, the peers and the service; worker threads share just the job,
 * result and quit fields, under one mutex. Sending does not disconnect anyone on the spot: it
 * notes clients over their cap, and Settle cuts them once the room logic has returned. Start must
 * succeed before Run is called.
 */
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
    };
    // sentSinceCheck counts bytes since the last queue walk. cut marks a client already on cutOff,
    // so it gets no more packets and is not listed twice.
    struct Peer {
        ENetPeer* peer = nullptr;
        std::size_t sentSinceCheck = 0;
        bool cut = false;
    };
    // A whole room list's packet reports here when ENet lets go of it: acknowledged, or the peer gone.
    struct ListTicket {
        Impl* impl;
        ClientId client;
    };

    // The queue is measured once per sixteenth of the cap: 64 MiB gives 4 MiB. Caps under 1 MiB
    // use the 64 KiB floor, so small ones do not cause constant walks.
    explicit Impl(const RelayServerOptions& o)
        : service(*this, o.limits, o.region), maxQueued(o.maxQueuedBytes),
          checkEvery(std::max<std::size_t>(o.maxQueuedBytes / 16, 64 * 1024)) {}

    // Workers are joined before anything they use goes away; jobs still queued are dropped.
    // Destroying the host frees its remaining packets, whose callbacks push to listsDelivered, so
    // it must happen here while the members still exist.
    ~Impl() override {
        {
            std::lock_guard lock(mutex);
            quit = true;
        }
        wake.notify_all();
        for (auto& t : workers) t.join();
        if (host) enet_host_destroy(host);
    }

    // Sends to unknown or cut clients are silently skipped. Reliable frames take channel 0 and the
    // rest channel 1, matching the two channels Start asks for.
    void Send(ClientId client, const net_detail::Frame& frame, bool reliable) override {
        auto it = peers.find(client);
        if (it == peers.end() || it->second.cut) return;
        // One event fans out to many peers: ENet counts references, so they share one packet.
        ENetPacket* packet = frame == lastFrame && reliable == lastReliable ? lastPacket : nullptr;
        if (!packet) {
            packet = enet_packet_create(frame->data(), frame->size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
            lastFrame = frame;  // held, so no later frame can take its address
            lastPacket = packet;
            lastReliable = reliable;
        }
        if (enet_peer_send(it->second.peer, reliable ? 0 : 1, packet) != 0) {
            // ENet does not take the packet when a send fails. With a count of 0 no peer holds it,
            // so it is freed here and the cache emptied; otherwise earlier peers still need it.
            if (packet->referenceCount == 0) {
                enet_packet_destroy(packet);
                lastFrame.reset();
                lastPacket = nullptr;
            }
            return;
        }
        Charge(client, it->second, frame->size());
    }
    // Each list gets its own packet, because the ticket names one client. The failure path
    // destroys the packet, which runs the callback too, so the service also hears about a list
    // that could not be sent.
    void SendRoomList(ClientId client, const net_detail::Frame& frame) override {
        auto it = peers.find(client);
        ENetPacket* packet = enet_packet_create(frame->data(), frame->size(), ENET_PACKET_FLAG_RELIABLE);
        packet->userData = new ListTicket{this, client};
        // This may run deep inside an ENet call, so it just records the client; Settle passes it
        // to the service later.
        packet->freeCallback = [](ENetPacket* p) {
            auto* t = static_cast<ListTicket*>(p->userData);
            t->impl->listsDelivered.push_back(t->client);
            delete t;
        };
        if (it == peers.end() || it->second.cut || enet_peer_send(it->second.peer, 0, packet) != 0) {
            enet_packet_destroy(packet);
            return;
        }
        Charge(client, it->second, frame->size());
    }
    // Walking a peer's queues costs their length, so it runs once per share of the cap sent.
    void Charge(ClientId client, Peer& p, std::size_t bytes) {
        p.sentSinceCheck += bytes;
        if (p.sentSinceCheck < checkEvery) return;
        p.sentSinceCheck = 0;
        const std::size_t queued = Queued(p.peer);
        if (queued <= maxQueued) return;
        Debug::LogWarning("relay: dropped client " + std::to_string(client) + ": " + std::to_string(queued) +
                          " bytes unacknowledged");
        // The disconnect is put off to Settle, because this runs inside the service's own sending,
        // which may be partway through its clients.
        p.cut = true;
        cutOff.push_back(client);
    }
    // Each list node is the first member of its command, which makes the cast valid.
    // fragmentLength is the command's own share, so the pieces of a split packet add up to its
    // size once.
    static std::size_t Queued(ENetPeer* peer) {
        std::size_t total = 0;
        for (ENetList* list : {&peer->outgoingCommands, &peer->sentReliableCommands, &peer->sentUnreliableCommands})
            for (ENetListIterator i = enet_list_begin(list); i != enet_list_end(list); i = enet_list_next(i))
                total += reinterpret_cast<ENetOutgoingCommand*>(i)->fragmentLength;
        return total;
    }
    // After each turn of the room logic: shared packets are let go, then clients over their queue cap
    // are cut at once (their queue freed) and the logic told.
    void Settle() {
        ForgetPacket();
        // Telling the service can send more frames, put other clients over the cap or free more
        // list packets, so the loop runs until both lists stay empty. Swapping first keeps those
        // additions out of the vector being walked.
        while (!cutOff.empty() || !listsDelivered.empty()) {
            std::vector<ClientId> cut;
            cut.swap(cutOff);
            for (ClientId id : cut) {
                auto it = peers.find(id);
                if (it == peers.end()) continue;
                ENetPeer* peer = it->second.peer;
                // Erased first so that frames sent during RemoveClient skip this client.
                // enet_peer_disconnect_now raises no disconnect event, so the service is told
                // here.
                peers.erase(it);
                peer->data = nullptr;
                enet_peer_disconnect_now(peer, static_cast<enet_uint32>(DisconnectCause::IncomingQueueFull));
                service.RemoveClient(id, Now());
                ForgetPacket();
            }
            std::vector<ClientId> delivered;
            delivered.swap(listsDelivered);
            for (ClientId id : delivered) {
                service.OnRoomListDelivered(id);
                ForgetPacket();
            }
        }
    }
    // A shared packet lives only while the frame that made it is being sent.
    void ForgetPacket() {
        if (lastPacket && lastPacket->referenceCount == 0) enet_packet_destroy(lastPacket);
        lastFrame.reset();
        lastPacket = nullptr;
    }
    // Packets already queued still go out before the disconnect. The peer stays in the map until
    // its disconnect event reaches Handle.
    void Drop(ClientId client, DisconnectCause cause) override {
        auto it = peers.find(client);
        if (it != peers.end()) enet_peer_disconnect_later(it->second.peer, static_cast<enet_uint32>(cause));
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
            done.push_back(Done{job.ticket, r.ok, r.hash});
        }
    }

    void DeliverSecrets(double now) {
        // Results are swapped out so that no lock is held during OnSecretDone: a new job queued
        // from there takes the same mutex and would deadlock.
        std::vector<Done> ready;
        {
            std::lock_guard lock(mutex);
            ready.swap(done);
        }
        for (auto& d : ready) {
            service.OnSecretDone(d.ticket, d.ok, std::move(d.hash), now);
            Settle();
        }
    }

    void Handle(ENetEvent& e, double now) {
        switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            const ClientId id = service.AddClient(Origin(e.peer->address), now);
            // The id lives in the peer's data pointer, with 0 meaning no client. The timeout below
            // gives up on a peer that stops acknowledging after 5 to 15 seconds.
            e.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
            peers[id] = Peer{e.peer};
            enet_peer_timeout(e.peer, 0, 5000, 15000);
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            const auto id = static_cast<ClientId>(reinterpret_cast<std::uintptr_t>(e.peer->data));
            const bool reliable = (e.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
            if (id != 0) service.OnFrame(id, e.packet->data, e.packet->dataLength, reliable, now);
            Settle();
            enet_packet_destroy(e.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            const auto id = static_cast<ClientId>(reinterpret_cast<std::uintptr_t>(e.peer->data));
            if (id != 0) {
                peers.erase(id);
                service.RemoveClient(id, now);
            }
            Settle();
            // ENet reuses peer slots, so the old id must not stay behind for the next connection.
            e.peer->data = nullptr;
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }

    RoomService service;
    ENetHost* host = nullptr;
    std::unordered_map<ClientId, Peer> peers;
    std::size_t maxQueued, checkEvery;
    std::vector<ClientId> cutOff, listsDelivered;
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
    // Frames up to 1024 bytes past the limit still reach OnFrame; ENet refuses larger ones itself.
    // A duplicatePeers of 0 would refuse every connection, hence the floor of 1.
    impl_->host->maximumPacketSize = options_.limits.maxFrameBytes + 1024;
    impl_->host->duplicatePeers = std::max<std::size_t>(1, options_.maxClientsPerAddress);
    // ENet fills in the port it was given; read the socket's own for port 0.
    ENetAddress bound{};
    if (enet_socket_get_address(impl_->host->socket, &bound) == 0) port_ = bound.port;
    if (!options_.storageDir.empty()) {
        endpoint_ = std::make_unique<SaveEndpoint>(options_);
        if (!endpoint_->Start(error)) return false;
    }
    // Started last, so a failed Start leaves no workers. At least one runs, since without it
    // secret jobs would never finish.
    for (int i = 0; i < std::max(1, options_.secretWorkers); ++i) impl_->workers.emplace_back([this] { impl_->Work(); });
    return true;
}

void RelayServer::Run() {
    ENetEvent e;
    while (!stop_) {
        double now = Now();
        // Waits at most 2 ms for traffic, so finished secrets and Tick are not held up on a quiet
        // network. The inner loop then takes the events already received.
        int r = enet_host_service(impl_->host, &e, 2);
        while (r > 0) {
            impl_->Handle(e, now);
            r = enet_host_check_events(impl_->host, &e);
        }
        now = Now();
        impl_->DeliverSecrets(now);
        impl_->service.Tick(now);
        impl_->Settle();
        enet_host_flush(impl_->host);
        impl_->Settle();  // lists ENet let go of while sending
    }
    for (auto& [id, p] : impl_->peers)
        enet_peer_disconnect_now(p.peer, static_cast<enet_uint32>(DisconnectCause::DisconnectByServerLogic));
    enet_host_flush(impl_->host);
    if (endpoint_) endpoint_->Stop();
}
