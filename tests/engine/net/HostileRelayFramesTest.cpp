/*
 * Drives a RealtimeClient with hand-packed relay frames and expects it to hang up when a frame
 * contradicts its own membership of the room. The test and the scripted transport share one deque
 * of events, so frames pushed after the client has taken the transport still reach it on the next
 * Service call. Control runs in two steps: the first Service takes the connect event and the
 * welcome, the second the room frames of the case.
 */
#include <gtest/gtest.h>

#include <deque>

#include "engine/net/RealtimeClient.h"
#include "engine/net/detail/Protocol.h"
#include "engine/platform/Debug.h"
#include "tests/engine/net/RecordingListener.h"

using namespace net_detail;

namespace {

// A relay that says whatever the test queues.
class ScriptedRelay final : public INetTransport {
public:
    // The deque is borrowed and must outlive the client that owns this transport; the test
    // declares it before the client, so it is destroyed after it.
    explicit ScriptedRelay(std::deque<TransportEvent>& script) : script_(script) {}
    bool Connect(const std::string&) override { return true; }
    void Send(const std::vector<std::uint8_t>&, bool) override {}
    void Disconnect() override { script_.clear(); }
    void Poll(std::vector<TransportEvent>& out) override {
        // Events are moved out and the deque is then emptied, so an event is handed over once and
        // not again on the next poll.
        for (auto& e : script_) out.push_back(std::move(e));
        script_.clear();
    }

private:
    std::deque<TransportEvent>& script_;
};

template <class Fn> TransportEvent Frame(Fn&& fill) {
    msgpack::sbuffer buffer;
    Packer pk(buffer);
    fill(pk);
    TransportEvent e;
    e.data.assign(buffer.data(), buffer.data() + buffer.size());
    return e;
}

// The 2 is the local actor whatever the player list holds, so {1, 3} gives a room whose list
// leaves the client out.
TransportEvent JoinedRoom(std::vector<int> players) {
    return Frame([&](Packer& pk) {
        pk.pack_array(8), pk.pack_uint8(std::uint8_t(Op::JoinedRoom));
        pk.pack(std::string("r")), pk.pack(2), pk.pack(1), pk.pack(4), pk.pack(true), pk.pack_map(0);
        pk.pack_array(std::uint32_t(players.size()));
        for (int a : players) pk.pack_array(3), pk.pack(a), pk.pack(std::string("p")), pk.pack(std::string());
    });
}

class Views final : public IViewTraffic {
public:
    void OnViewEvent(std::uint8_t, int, const NetValue&) override {}
    void OnActorLeft(int actor) override { left.push_back(actor); }
    // -1 stands for the whole room, so one vector records both kinds of notice and their order.
    void OnLocalLeft() override { left.push_back(-1); }
    std::vector<int> left;
};

// The client joins as actor 2 beside actor 1; then the relay says something only LeftRoom may say.
TEST(HostileRelayFrames, NoticeThatTheLocalPlayerLeftOrEnteredIsABadFrame) {
    Debug::SetStderrEnabled(false);
    struct Case {
        const char* what;
        std::vector<TransportEvent> frames;
    };
    std::vector<Case> cases;
    cases.push_back({"player left: the local actor", {JoinedRoom({1, 2}), Frame([](Packer& pk) {
                                                          pk.pack_array(3), pk.pack_uint8(std::uint8_t(Op::PlayerLeft));
                                                          pk.pack(2), pk.pack(1);
                                                      })}});
    cases.push_back({"player entered: the local actor", {JoinedRoom({1, 2}), Frame([](Packer& pk) {
                                                             pk.pack_array(4);
                                                             pk.pack_uint8(std::uint8_t(Op::PlayerEntered));
                                                             pk.pack(2), pk.pack(std::string("x")), pk.pack(std::string());
                                                         })}});
    cases.push_back({"joined a room whose players leave it out", {JoinedRoom({1, 3})}});
    for (auto& c : cases) {
        std::deque<TransportEvent> script;
        TransportEvent connected;
        connected.kind = TransportEvent::Kind::Connected;
        script.push_back(connected);
        script.push_back(Frame([](Packer& pk) {
            pk.pack_array(2), pk.pack_uint8(std::uint8_t(Op::Welcome)), pk.pack(std::string("test"));
        }));
        RealtimeClient client(std::make_unique<ScriptedRelay>(script));
        RecordingListener listener(&client);
        Views views;
        client.SetListener(&listener);
        client.SetViewTraffic(&views);
        client.Connect("relay", "1.0");
        client.Service();
        for (auto& f : c.frames) script.push_back(std::move(f));
        client.Service();
        EXPECT_FALSE(client.InRoom()) << c.what;
        EXPECT_EQ(listener.cause, DisconnectCause::InvalidFrame) << c.what;
        // Handling the notice as an ordinary departure would put 2 in this list; a second teardown
        // would add another -1.
        EXPECT_EQ(views.left, (std::vector<int>{-1})) << c.what << ": its views go only with the whole room";
    }
    Debug::SetStderrEnabled(true);
}

}  // namespace
