// Merging one room-list update of 1,000 rooms into the room list (records by name, rows in order,
// the visible rows rebound), against a plain hash-map upsert of the same records.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "BenchRatios.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "online/replication/ui/OnlineCanvasBuilder.h"
#include "online/session/OnlinePlayNavigation.h"
#include "online/session/ui/OnlinePlayListOfRooms.h"
#include "online/session/ui/OnlinePlayRoomsScrollView.h"

namespace {

// Both benchmarks report items per second in rooms, so this is also the item count of one
// iteration.
constexpr int kRooms = 1000;

// One update as the lobby sends it; `round` changes the player counts so every record is written.
std::vector<RoomInfo> Update(int round) {
    // Names depend only on i, so two rounds describe the same rooms and a later merge updates
    // records instead of adding them.
    std::vector<RoomInfo> rooms(kRooms);
    for (int i = 0; i < kRooms; ++i) {
        RoomInfo& r = rooms[i];
        r.Name = "room " + std::to_string(i);
        // Stays within 1 to 7, below the maximum of 8, and differs between rounds 0 and 1 for
        // every room: room 6 has 7 players in round 0 and 1 in round 1.
        r.PlayerCount = 1 + (i + round) % 7;
        r.MaxPlayers = 8;
        r.CustomProperties = {{"creator", NetValue("player" + std::to_string(i))},
                              {"pass", NetValue(i % 3 == 0)},
                              {"mapname", NetValue("BigWorld")},
                              {"custommapid", NetValue(std::string())},
                              {"custommapname", NetValue(std::string())},
                              {"allowmods", NetValue(i % 2 == 0)}};
    }
    return rooms;
}

// Returns null for a missing key, so callers can tell an absent property from an empty or false
// one.
template <class T>
const T* Property(const NetMap& p, const char* key) {
    const auto it = p.find(key);
    return it == p.end() ? nullptr : it->second.Get<T>();
}

// Measures the list inside a real canvas: the panel is activated and the engine stepped once
// before the loop, so building the screen is not part of the time.
void BM_RoomListMergeAndRebind(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    Engine::Reset();
    GameObject* canvas = OnlineCanvasBuilder::BuildCanvas();
    canvas->SetActive(true);
    OnlinePlayNavigation::ActivatePanel("onlineplayListOfRooms");
    Engine::Step(0.02f);
    auto* list = GameObject::Find("onlineplayListOfRooms")->GetComponent<OnlinePlayListOfRooms>();
    // A borrowed pointer; the list keeps ownership, and neither is used after the final
    // Engine::Reset().
    OnlinePlayRoomsScrollView* view = list->RoomsScrollView.get();
    // Both updates are built ahead, so the loop does not time the making of a thousand names and
    // property maps.
    const std::vector<RoomInfo> updates[2] = {Update(0), Update(1)};
    int round = 0;
    for (auto _ : state) {
        // The index flips between 1 and 0, so consecutive merges carry different player counts.
        // The order matters: the data is merged first, then the view is told, then the canvas
        // update is forced within the timed loop.
        OnlinePlayListOfRooms::MergeRoomList(updates[round ^= 1], list->Records, view->Data, false);
        view->NotifyListChanged();
        Canvas::ForceUpdateCanvases();  // the visible rows take their records
        benchmark::DoNotOptimize(view->Data.data());
    }
    state.SetItemsProcessed(state.iterations() * kRooms);
    Engine::Reset();
}
BENCHMARK(BM_RoomListMergeAndRebind)->Unit(benchmark::kMicrosecond);

void BM_PlainHashMapUpsert(benchmark::State& state) {
    std::unordered_map<std::string, RoomInfoRecord> records;
    const std::vector<RoomInfo> updates[2] = {Update(0), Update(1)};
    int round = 0;
    for (auto _ : state) {
        for (const RoomInfo& room : updates[round ^= 1]) {
            // Inserts on the first pass and finds the existing record afterwards, so nearly all
            // passes measure overwriting.
            RoomInfoRecord& r = records[room.Name];
            const NetMap& p = room.CustomProperties;
            r.Name = room.Name;
            const std::string* creator = Property<std::string>(p, "creator");
            // Creator and privacy fall back to a default when their property is absent, while the
            // four fields below keep their previous value.
            r.Creator = creator ? *creator : "Unknown";
            r.MaxPlayers = room.MaxPlayers;
            r.Players = room.PlayerCount;
            const bool* pass = Property<bool>(p, "pass");
            r.IsPrivate = pass && *pass;
            if (const std::string* v = Property<std::string>(p, "mapname")) r.MapName = *v;
            if (const std::string* v = Property<std::string>(p, "custommapid")) r.CustomMapId = *v;
            if (const std::string* v = Property<std::string>(p, "custommapname")) r.CustomMapName = *v;
            if (const bool* v = Property<bool>(p, "allowmods")) r.AllowMods = *v;
        }
        benchmark::DoNotOptimize(records.size());
    }
    state.SetItemsProcessed(state.iterations() * kRooms);
}
BENCHMARK(BM_PlainHashMapUpsert)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("A room-list update of 1,000 rooms:\n");
    reporter.PrintRatio("room list merge + rebind vs plain hash-map upsert", "BM_RoomListMergeAndRebind",
                        "BM_PlainHashMapUpsert", true);
    return 0;
}
