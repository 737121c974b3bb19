#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// What the model asks of the online session, which sits layers above it. The session's services
// fill these while they exist; empty means offline.
struct OnlineHooks {
    struct Group {
        int32_t OwnerActor = -1;
        bool Loading = false;
    };

    // Set while the session service exists.
    static inline std::function<int32_t()> LocalActorNumber;
    // Set while the groups service exists.
    static inline std::function<std::optional<Group>(int32_t groupId)> GetGroup;
    static inline std::function<void(int32_t onlineRootId, int32_t groupId)> SetGroup;
    // The next new group id; the groups service hands it out as GroupsManager::GroupID.
    static inline int32_t NextGroupId = 1;
};
