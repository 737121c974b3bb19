// Frames from a hostile relay into the client library: the input is a run of frames, each a two-byte
// little-endian length and its bytes, delivered to a RealtimeClient (with its network views) that the
// relay has welcomed and, when the first byte is odd, let into a room as actor 2 with a view of its own.
// Whatever the relay says, the client does not crash, and while it is in a room its own player and its
// own view are still there: only LeftRoom or a disconnect takes them away.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <msgpack.hpp>

#include "FuzzCheck.h"
#include "engine/net/INetTransport.h"
#include "engine/net/NetworkView.h"
#include "engine/net/NetworkViews.h"
#include "engine/net/RealtimeClient.h"
#include "engine/net/detail/Protocol.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

class ScriptedTransport final : public INetTransport {
public:
    explicit ScriptedTransport(std::deque<TransportEvent>& script) : script_(script) {}
    bool Connect(const std::string&) override { return true; }
    void Send(const std::vector<std::uint8_t>&, bool) override {}
    void Disconnect() override { script_.clear(); }
    void Poll(std::vector<TransportEvent>& out) override {
        if (script_.empty()) return;
        out.push_back(std::move(script_.front()));
        script_.pop_front();
    }

private:
    std::deque<TransportEvent>& script_;
};

TransportEvent FrameEvent(std::vector<std::uint8_t> bytes) {
    TransportEvent e;
    e.kind = TransportEvent::Kind::Frame;
    e.data = std::move(bytes);
    return e;
}

template <class Fn> TransportEvent Built(Fn&& fill) {
    msgpack::sbuffer buffer;
    net_detail::Packer pk(buffer);
    fill(pk);
    return FrameEvent(std::vector<std::uint8_t>(buffer.data(), buffer.data() + buffer.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Debug::SetStderrEnabled(false);
    Engine::Reset();
    std::deque<TransportEvent> script;
    TransportEvent connected;
    connected.kind = TransportEvent::Kind::Connected;
    script.push_back(connected);
    script.push_back(Built([](net_detail::Packer& pk) {
        pk.pack_array(2), pk.pack_uint8(std::uint8_t(net_detail::Op::Welcome)), pk.pack(std::string("fuzz"));
    }));
    const bool inRoom = size > 0 && (data[0] & 1);
    if (inRoom) {
        script.push_back(Built([](net_detail::Packer& pk) {
            pk.pack_array(8), pk.pack_uint8(std::uint8_t(net_detail::Op::JoinedRoom));
            pk.pack(std::string("r")), pk.pack(2), pk.pack(1), pk.pack(4), pk.pack(true);
            pk.pack_map(0);
            pk.pack_array(2);
            for (int actor : {1, 2}) pk.pack_array(3), pk.pack(actor), pk.pack(std::string("p")), pk.pack(std::string());
        }));
    }
    {
        RealtimeClient client(std::make_unique<ScriptedTransport>(script));
        NetworkViews views(client);
        client.SetViewTraffic(&views);
        client.Connect("relay", "1.0");
        while (!script.empty()) client.Service();
        NetworkView* own = nullptr;
        int ownId = 0;
        if (client.InRoom()) {
            own = GameObject::Create("own")->AddComponent<NetworkView>();
            FUZZ_CHECK(views.AllocateViewID(*own));
            ownId = own->ViewID();
        }
        for (size_t at = inRoom ? 1 : 0; at + 2 <= size;) {
            const size_t length = data[at] | (size_t{data[at + 1]} << 8);
            at += 2;
            const size_t take = length < size - at ? length : size - at;
            script.push_back(FrameEvent(std::vector<std::uint8_t>(data + at, data + at + take)));
            at += take;
            const bool wasIn = client.InRoom();
            client.Service();
            views.Update(0.1);
            if (client.InRoom()) {
                const NetPlayer* local = client.Player(client.LocalActor());
                FUZZ_CHECK(local != nullptr);
                FUZZ_CHECK(local->IsLocal);
                if (wasIn && client.LocalActor() == 2 && ownId != 0) FUZZ_CHECK(views.Find(ownId) != nullptr);
            } else {
                ownId = 0;  // out of the room: its views may go
            }
        }
    }
    Engine::Reset();
    return 0;
}
