/*
 * Checks the motion stream of a Root from both ends, with the game under test as actor 1 and
 * master of the room. Where the game owns the Root, the tests pump frames and decode what peer b's
 * listener collected; where actor 2 owns it, b sends states built by At and Entry and the tests
 * look at the buffer or the resulting pose. Events pile up in b's listener until something clears
 * them, and StatesAt does so on each call, so its result covers only the time since the last
 * clearing. Teleports go both ways and have byte layouts of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "online/replication/RoomSyncStateMessage.h"
#include "tests/online/OnlineRoomFixture.h"
#include "tests/online/PythonCheck.h"

namespace {

using Msg = RoomSyncStateMessage;
// The five value groups without the rest bits; masking with it tells whether a message is a full
// state, whether or not the Root rests.
constexpr uint8_t kAll = Msg::kPosition | Msg::kRotation | Msg::kScale | Msg::kVelocity | Msg::kAngularVelocity;

struct Received {
    float at;  // our time when the peer read it
    uint8_t flags;
    SyncState state;
};

class MotionSync : public OnlineRoom {
protected:
    // The states of Root `id` in the code 3 batches the peer received so far (and forgets them).
    std::vector<Received> StatesAt(RawPeer& p, int32_t id) {
        std::vector<Received> out;
        for (const NetEvent& e : p.listener.events) {
            // The peer's list holds the room's other events too, so anything but a batch is passed
            // over.
            if (e.Code != OnlinePlayManager::MotionSyncBatchedStateEvent) continue;
            for (const NetValue& entry : *e.CustomData.Get<NetArray>()) {
                // An entry is a pair of framed message and Root id, in the order Entry builds it.
                const NetArray& pair = *entry.Get<NetArray>();
                if (*pair[1].Get<int32_t>() != id) continue;
                const auto message = Msg::Unframe(*pair[0].Get<NetBytes>());
                // The time is that of this call, not of the arrival: a test that needs arrival
                // times has to call after each single Pump.
                Received r{Time::unscaledTime(), 0, {}};
                Msg::Header h;
                // EXPECT and not ASSERT, because ASSERT returns without a value and this function
                // returns a vector.
                EXPECT_TRUE(message && Msg::Read(message->first, message->second, {}, {}, r.state, &h));
                r.flags = h.Flags;
                out.push_back(r);
            }
        }
        // Drops events of other Roots and other codes as well, so whatever a test still needs must
        // be read before.
        p.listener.events.clear();
        return out;
    }
    static NetValue Entry(int32_t id, const SyncState& s, uint8_t flags = kAll) {
        NetBytes message;
        Msg::Write(message, flags, 0, s, {});
        return NetValue(NetArray{NetValue(Msg::Frame(message)), NetValue(id)});
    }
    static SyncState At(float time, const Vector3& position) {
        SyncState s;
        s.ownerTime = time;
        s.position = position;
        return s;
    }
    static OnlinePlayMotionSync* SyncOf(Root* root) { return root->GetComponent<OnlinePlayMotionSync>(); }
};

TEST_F(MotionSync, ARestingRootReportsOnceThenStartsAgainFromWhereItRested) {
    // Owned by actor 1, the game, so the game is the sender; without gravity the box hangs at y =
    // 5 and rests from the start.
    Root* root = OnlineRoot(100001, 1, 1, {0, 5, 0});
    PumpFor(1.5f);
    std::vector<Received> got = StatesAt(b, 100001);
    ASSERT_EQ(got.size(), 1u) << "one rest report";
    EXPECT_EQ(got[0].flags, kAll | Msg::kAtPositionalRest | Msg::kAtRotationalRest);
    EXPECT_EQ(got[0].state.position, Vector3(0, 5, 0));
    PumpFor(1);
    EXPECT_TRUE(StatesAt(b, 100001).empty()) << "then nothing while it rests";

    root->Rigidbody->SetVelocity({0, 0, 3});
    PumpFor(0.5f);
    got = StatesAt(b, 100001);
    // At 12 sends a second, half a second holds about six messages; three leave room for a late
    // start.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0].state.position, Vector3(0, 5, 0)) << "the first message after a rest repeats the resting place";
    EXPECT_FALSE(got[0].flags & Msg::kAtPositionalRest);
    // The first message carries the time one cycle before it was sent, and the second follows one
    // cycle later, which makes two cycles of 1/12 s, about 0.167 s. The tolerance covers the 0.02
    // s step.
    const float gap = got[1].state.ownerTime - got[0].state.ownerTime;
    EXPECT_NEAR(gap, 2 / 12.0f, 0.03f) << "stamped with the previous cycle's time";
    // At least one cycle lies between the push and the second message: 3 m/s for 1/12 s is 0.25 m.
    EXPECT_GT(got[1].state.position.z, 0.2f);
    EXPECT_NEAR(got[0].state.velocity.z, 3, 1e-3f);
    EXPECT_FALSE(got[1].flags & Msg::kVelocity) << "an unchanged group stays out";
    EXPECT_TRUE(got[1].flags & Msg::kPosition);
}

TEST_F(MotionSync, AForcedSendRequestResendsFullStatesAtZeroTwoAndFourSeconds) {
    OnlineRoot(100002, 1, 1, {0, 5, 0});
    PumpFor(1.5f);
    // Throws the rest report away, so that the loop below sees only what the request causes.
    StatesAt(b, 100002);
    Send(b, OnlinePlayManager::ForceStateSendEvent, NetValue(int32_t{100002}), SendMode::Reliable,
         ReceiverGroup::MasterClient);
    const float start = Time::unscaledTime();
    std::vector<float> times;
    // 300 steps of 0.02 s are 6 s, long enough after the resend at four seconds for a further one
    // to show up in the count.
    for (int i = 0; i < 300; ++i) {
        Pump(1);
        for (const Received& r : StatesAt(b, 100002)) {
            EXPECT_EQ(r.flags & kAll, kAll) << "every group";
            times.push_back(r.at - start);
        }
    }
    ASSERT_EQ(times.size(), 3u);
    // The first answer may wait for delivery and a send cycle, up to 0.22 s; the others are
    // measured from it, so this delay drops out.
    EXPECT_NEAR(times[0], 0.1f, 0.12f);
    EXPECT_NEAR(times[1] - times[0], 2, 0.1f);
    EXPECT_NEAR(times[2] - times[0], 4, 0.1f);
}

TEST_F(MotionSync, TeleportsTravelAsTenAndNineLittleEndianFloats) {
    Root* root = OnlineRoot(100003, 1, 1, {1, 2, 3});
    root->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    PumpFor(0.1f);
    OnlinePlayMotionSync* sync = SyncOf(root);
    sync->SetEnabled(false);
    sync->SetEnabled(true);  // enabled again on the owner: it teleports
    Pump();
    const NetEvent* teleport = nullptr;
    // Points into b's list, so the bytes are copied into `blobs` before the list is cleared.
    for (const NetEvent& e : b.listener.events)
        if (e.Code == OnlinePlayManager::RpcTeleportEvent) teleport = &e;
    ASSERT_NE(teleport, nullptr);
    // Python's struct reads the bytes independently of the C++ writer. "<" means little-endian
    // without padding, so an int and ten floats are 4 + 40 = 44 bytes: id, position, Euler angles
    // with the 90 at v[5], three zeros and a time. The answer has one float less, as it carries no
    // time.
    const std::string check = R"(import struct, sys
d = open(sys.argv[1], 'rb').read()
assert len(d) == 44, len(d)
v = struct.unpack('<i10f', d)
assert v[0] == 100003 and v[1:4] == (1.0, 2.0, 3.0), v
assert abs(v[5] - 90) < 1e-3 and abs(v[4]) < 1e-3 and abs(v[6]) < 1e-3, v
assert v[7:10] == (0.0, 0.0, 0.0) and v[10] > 0, v
open(sys.argv[2], 'wb').write(struct.pack('<i9f', 100003, 4, 5, 6, 0, 0, 45, 0, 0, 0))
print('ok')
)";
    const auto out = std::filesystem::temp_directory_path() / "brickmor-teleport6.bin";
    std::ofstream(out, std::ios::binary).put('\0');
    // The second argument names the file Python writes code 6's bytes into.
    const std::vector<NetBytes> blobs = {*teleport->CustomData.Get<NetBytes>()};
    const std::string script = check;
    std::string answer;
    {
        // RunPythonOn passes only the blob's path, as sys.argv[1]; appending the output path makes
        // it sys.argv[2].
        const std::string withOut = "import sys\nsys.argv.append('" + out.string() + "')\n" + script;
        answer = RunPythonOn(withOut, blobs);
    }
    ASSERT_EQ(answer, "ok\n");
    const NetBytes six = ReadBytes(out);
    std::filesystem::remove(out);
    // An id and nine floats: 4 + 36 bytes.
    ASSERT_EQ(six.size(), 40u);
    // Without this the count at the end would include the teleport found above.
    b.listener.events.clear();
    Send(b, OnlinePlayManager::RpcNonServerOwnedTeleportFromServerEvent, NetValue(six));
    Pump();
    EXPECT_LT(Vector3::Distance(root->Rigidbody->worldCenterOfMass(), Vector3(4, 5, 6)), 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(root->transform()->rotation(), Quaternion::Euler(0, 0, 45)), 0, 0.05f);
    EXPECT_EQ(Count(b, OnlinePlayManager::RpcTeleportEvent), 1) << "and teleports from there for the others";
}

TEST_F(MotionSync, AReceiverTrailsAFallingRootByTheBackTimeAndHoldsTheNewestState) {
    // Owned by actor 2, so the fixture makes the body kinematic and physics does not move it by
    // itself.
    Root* root = OnlineRoot(200001, 2, 2, {0, 20, 0});
    const float t0 = Time::unscaledTime();
    // Half of 9.81 is 4.905; after 2 s the height is 20 - 19.62 = 0.38.
    auto fall = [&](float t) { return 20 - 4.905f * (t - t0) * (t - t0); };
    float nextSend = t0, lastY = 0;
    while (Time::unscaledTime() - t0 < 2.0f) {
        const float now = Time::unscaledTime();
        if (now >= nextSend) {
            SyncState s = At(now, {0, fall(now), 0});
            s.velocity = {0, -9.81f * (now - t0), 0};
            Send(b, OnlinePlayManager::MotionSyncBatchedStateEvent, NetValue(NetArray{Entry(200001, s)}),
                 SendMode::Unreliable);
            // Counting on from the planned time and not from `now` keeps the average at 12 a
            // second, although sends fall on 0.02 s steps.
            nextSend += 1 / 12.0f;
            lastY = s.position.y;
        }
        Pump(1);
    }
    const float shown = root->Rigidbody->worldCenterOfMass().y;
    // Solves the fall for the moment the owner was at the shown height. Shown 4 m after 2 s:
    // sqrt(16 / 4.905) is about 1.81 s, a trail of 0.19 s.
    const float trail = Time::unscaledTime() - (t0 + std::sqrt((20 - shown) / 4.905f));
    EXPECT_GT(trail, 0.13f);
    EXPECT_LT(trail, 0.25f) << "about the 0.15 s back time plus one frame of delivery";
    PumpFor(1);
    // The last state falls at about 19 m/s, so carrying on for a single 0.02 s step would already
    // miss by almost 0.4 m.
    EXPECT_NEAR(root->Rigidbody->worldCenterOfMass().y, lastY, 1e-3f) << "stops at the newest snapshot";
    EXPECT_EQ(root->Rigidbody->velocity(), Vector3());
}

TEST_F(MotionSync, TheBufferKeepsTimeOrderAndThirtyStates) {
    Root* root = OnlineRoot(200002, 2, 2, {0, 0, 0});
    OnlinePlayMotionSync* sync = SyncOf(root);
    // Hands the state straight to the component, so the order of arrival is exact; x repeats the
    // time.
    auto feed = [&](float time) {
        NetBytes message;
        Msg::Write(message, kAll, 0, At(time, {time, 0, 0}), {});
        sync->OnStateReceived(Msg::Frame(message));
    };
    feed(5);
    feed(3);
    EXPECT_EQ(sync->stateCount, 2) << "an older state is taken while at most one is buffered";
    feed(2);
    EXPECT_EQ(sync->stateCount, 2) << "and dropped once two are";
    feed(4);
    EXPECT_EQ(sync->stateCount, 3);
    // Index 0 holds the state taken last, here 4, although 5 is buffered too.
    EXPECT_EQ(sync->stateBuffer[0].ownerTime, 4);
    for (int i = 0; i < 40; ++i) feed(10.0f + static_cast<float>(i));
    EXPECT_EQ(sync->stateCount, 30);
    EXPECT_EQ(sync->stateBuffer.size(), 30u);
    // Times 10 to 49 went in and the newest thirty stay: index 0 is 49, index 29 is 49 - 29 = 20.
    EXPECT_EQ(sync->stateBuffer[29].ownerTime, 20);
}

TEST_F(MotionSync, DisableAndABufferClearKeepTheRootStill) {
    Root* root = OnlineRoot(200003, 2, 2, {0, 0, 0});
    OnlinePlayMotionSync* sync = SyncOf(root);
    sync->Disable = true;
    for (int i = 0; i < 10; ++i) {
        // x is the current time, so applying one of these states would visibly move the Root from
        // the origin.
        const float now = Time::unscaledTime();
        Send(b, OnlinePlayManager::MotionSyncBatchedStateEvent,
             NetValue(NetArray{Entry(200003, At(now, {now, 0, 0}))}), SendMode::Unreliable);
        Pump(4);
    }
    EXPECT_GT(sync->stateCount, 5) << "buffered";
    EXPECT_EQ(root->transform()->position(), Vector3()) << "but not applied";

    Send(b, OnlinePlayManager::RpcClearBufferEvent, NetValue(int32_t{200003}), SendMode::Reliable, ReceiverGroup::All);
    // The clear has to arrive before Disable is lifted, or the states buffered so far would move
    // the Root.
    Pump(1);
    sync->Disable = false;
    EXPECT_EQ(sync->stateCount, 0);
    EXPECT_EQ(sync->restStatePosition, OnlinePlayMotionSync::RestState::MOVING);
    PumpFor(0.5f);
    EXPECT_EQ(root->transform()->position(), Vector3()) << "nothing to follow until the next state";
}

TEST_F(MotionSync, ABadEntryFailsAloneAndOurOwnRootsIgnoreTheStream) {
    Root* theirs = OnlineRoot(200004, 2, 2, {0, 0, 0});
    Root* ours = OnlineRoot(100004, 1, 1, {0, 10, 0});
    SyncState nan = At(Time::unscaledTime(), {std::numeric_limits<float>::quiet_NaN(), 0, 0});
    NetBytes truncated = *Entry(200004, At(1, {1, 0, 0})).Get<NetArray>()->at(0).Get<NetBytes>();
    truncated.resize(truncated.size() - 3);
    // The good entry comes last, so it is buffered only if the loop goes on past each bad one.
    const NetArray batch{
        NetValue(NetArray{NetValue(truncated), NetValue(int32_t{200004})}),  // shorter than its length
        Entry(200004, nan),                                                   // not finite
        NetValue(std::string("junk")),                                        // not an entry
        Entry(100004, At(Time::unscaledTime(), {9, 9, 9})),                   // ours: we are the owner
        Entry(200004, At(Time::unscaledTime(), {2, 0, 0})),
    };
    Send(b, OnlinePlayManager::MotionSyncBatchedStateEvent, NetValue(batch), SendMode::Unreliable);
    Pump(2);
    ASSERT_EQ(SyncOf(theirs)->stateCount, 1) << "only the good entry";
    EXPECT_EQ(SyncOf(theirs)->stateBuffer[0].position, Vector3(2, 0, 0));
    EXPECT_EQ(SyncOf(ours)->stateCount, 0);
    EXPECT_EQ(ours->transform()->position(), Vector3(0, 10, 0));

    Send(b, OnlinePlayManager::MotionSyncStateEvent, Entry(200004, At(Time::unscaledTime() + 1, {3, 0, 0})));
    Pump(2);
    EXPECT_EQ(SyncOf(theirs)->stateCount, 2) << "code 7 carries one entry";

    // Teleports: a NaN or a short array changes nothing; a good one is buffered as a teleport.
    auto teleport = [](int32_t id, float x, size_t cut = 0) {
        NetBytes bytes(4);
        std::memcpy(bytes.data(), &id, 4);
        // Two seconds ahead is later than the state sent above with one second ahead, which makes
        // the teleport the newest state.
        for (float f : {x, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, Time::unscaledTime() + 2}) {
            uint8_t b4[4];
            std::memcpy(b4, &f, 4);
            bytes.insert(bytes.end(), b4, b4 + 4);
        }
        bytes.resize(bytes.size() - cut);
        return NetValue(bytes);
    };
    Send(b, OnlinePlayManager::RpcTeleportEvent, teleport(200004, std::numeric_limits<float>::quiet_NaN()));
    Send(b, OnlinePlayManager::RpcTeleportEvent, teleport(200004, 1, 4));
    Pump(2);
    EXPECT_EQ(SyncOf(theirs)->stateCount, 2);
    Send(b, OnlinePlayManager::RpcTeleportEvent, teleport(200004, 7));
    Pump(2);
    ASSERT_EQ(SyncOf(theirs)->stateCount, 3);
    EXPECT_TRUE(SyncOf(theirs)->stateBuffer[0].isTeleport);
    EXPECT_EQ(SyncOf(theirs)->stateBuffer[0].position, Vector3(7, 0, 0));
}

}  // namespace
