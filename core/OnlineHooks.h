#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class DriverSeat;
class Material;
class PassengerSeat;
class Rigidbody;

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
    static inline std::function<void(int32_t groupId, int32_t actor)> SetOwner;
    static inline std::function<void(int32_t onlineRootId, int32_t groupId)> RemoveRootFromGroup;
    // Moves every online Root of group `source` into group `target`.
    static inline std::function<void(int32_t target, int32_t source)> MergeGroups;
    // Moves every body joined to this one into a new group with the old group's owner.
    static inline std::function<void(Rigidbody& body)> Divide;
    // Frees a seat that a remote player sits in and detaches that player's character model.
    static inline std::function<void(DriverSeat&)> DetachCharacterModelFromDriverSeat;
    static inline std::function<void(PassengerSeat&)> DetachCharacterModelFromPassengerSeat;
    // The sync-tint material of a chunk: 0 chunk not loaded, 1 chunk loaded, 2 Root loaded.
    static inline std::function<std::shared_ptr<Material>(int which)> SyncTintMaterial;
    // The next new group id; the groups service hands it out as GroupsManager::GroupID.
    static inline int32_t NextGroupId = 1;

    static bool Online() { return LocalActorNumber && LocalActorNumber().has_value(); }
};
