#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// What the model asks of the online session, which sits layers above it. The composition root
// installs them; empty means offline.
struct OnlineHooks {
    struct Group {
        int32_t OwnerActor = -1;
        bool Loading = false;
    };

    // The local player's actor number while online play is set up; none offline.
    static inline std::function<std::optional<int32_t>()> LocalActorNumber;
    // The group with that id; none when it or the groups service is missing.
    static inline std::function<std::optional<Group>(int32_t groupId)> GetGroup;
    static inline std::function<void(int32_t onlineRootId, int32_t groupId)> SetGroup;
    // The next new group id; the groups service hands it out as GroupsManager::GroupID.
    static inline int32_t NextGroupId = 1;

    static bool Online() { return LocalActorNumber && LocalActorNumber().has_value(); }
};
