// Frames from one client into the room service: the input is a run of frames, each a two-byte
// little-endian length and its bytes. Whatever that client sends, the service goes on, and a well-behaved
// client that comes after it still creates a room and is its master.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "engine/net/INetTransport.h"
#include "engine/net/NetHub.h"
#include "engine/net/RealtimeClient.h"
#include "engine/net/RoomOptions.h"
#include "engine/platform/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Debug::SetStderrEnabled(false);
    NetHub hub;
    std::unique_ptr<INetTransport> raw = hub.CreateTransport();
    raw->Connect("hub");
    hub.Step();
    std::vector<TransportEvent> events;
    raw->Poll(events);
    for (size_t at = 0; at + 2 <= size;) {
        const size_t length = data[at] | (size_t{data[at + 1]} << 8);
        at += 2;
        const size_t take = length < size - at ? length : size - at;
        raw->Send(std::vector<uint8_t>(data + at, data + at + take), true);
        at += take;
    }
    hub.Step();
    raw->Poll(events);
    // Its rooms go with it, so the name below is free whatever it made.
    raw->Disconnect();
    hub.Step();

    RealtimeClient good(hub.CreateTransport());
    good.Connect("hub", "1.0");
    hub.Pump({&good});
    good.CreateRoom("after", RoomOptions{});
    hub.Pump({&good});
    FUZZ_CHECK(good.InRoom());
    FUZZ_CHECK(good.IsMasterClient());
    return 0;
}
