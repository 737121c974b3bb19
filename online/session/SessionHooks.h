#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/NetValue.h"

class GameObject;
class OnlinePlayRoot;

// What the session asks of the replication layer above it; installed by that layer's Register
// (or the composition root). Empty: the step is skipped.
struct SessionHooks {
    // The registered online Root with that id, or none.
    static inline std::function<OnlinePlayRoot*(int32_t id)> FindRoot;
    // Clears the Root's motion buffer (which raises code 4 for it).
    static inline std::function<void(OnlinePlayRoot&)> ClearMotionBuffer;
    // Appends the Root's [state bytes, Root id] item when it has motion sync; false without.
    static inline std::function<bool(OnlinePlayRoot&, NetArray&)> AppendMotionState;
    // Puts a remote player's character back on its feet after a seat let it go.
    static inline std::function<void(int32_t actor)> ReleaseRemotePlayer;
    // The next online id for a Root this player creates (taken and incremented).
    static inline std::function<int32_t()> TakeRootId;
    static inline std::function<void(int32_t next)> SetNextRootId;
    // The seated-players hash and the time of its last change.
    static inline std::function<int32_t()> PlayersHash;
    static inline std::function<float()> PlayersModificationTime;
    // A remote player's character object, or none.
    static inline std::function<GameObject*(int32_t actor)> RemotePlayer;
    // The seat (item GUID text) an actor sits in, if any.
    static inline std::function<std::optional<std::string>(int32_t actor)> PlayerSeat;
    // The Root summaries of the check (an array of the summary record) and, on a client, the ids
    // of the Roots that differ from the master's; both come with the Roots registry.
    static inline std::function<NetValue()> RootSummaries;
    static inline std::function<std::vector<int32_t>(const NetArray& summaries)> FindWrongRoots;
};
