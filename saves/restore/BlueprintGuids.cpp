/*
 * Gives a blueprint new identities in one pass over its roots, bearings and items, with a single
 * map owned by RenewGuids and handed to each helper. A GUID gets its replacement when first met,
 * as an object's own or as a reference, so the walking order does not matter. A reference to
 * something outside the blueprint is replaced as well, since the map cannot tell it apart.
 */
#include "saves/restore/BlueprintGuids.h"

#include "core/util/Guid.h"
#include "engine/platform/Debug.h"

// If "A" is met twice, the first call stores a new text for it and the second returns that text.
// The reference stays valid while the map grows, because unordered_map does not move its elements.
const std::string& BlueprintGuids::GetNewGuid(const std::string& old, Map& map) {
    auto it = map.find(old);
    if (it == map.end()) it = map.emplace(old, Guid::NewGuid().ToString()).first;
    return it->second;
}

void BlueprintGuids::ReplaceGuid(std::string& text, Map& map) {
    if (text.empty()) {
        Debug::Log("replace guid - string is null or empty");
        return;
    }
    text = GetNewGuid(text, map);
}

void BlueprintGuids::ReplaceGuid(std::optional<std::string>& text, Map& map) {
    if (!text) {
        Debug::Log("replace guid - string is null or empty");
        return;
    }
    ReplaceGuid(*text, map);
}

void BlueprintGuids::ReplaceConnectionGuids(ConnectionSave& connection, Map& map) {
    ReplaceGuid(connection.GUID, map);
    for (std::string& outgoing : connection.OutgoingConnections) outgoing = GetNewGuid(outgoing, map);
}

void BlueprintGuids::RenewGuids(BlueprintSave& blueprint) {
    Map map;
    for (RootSave& root : blueprint.DynamicRoots) {
        ReplaceGuid(root.GUID, map);
        ReplaceGuid(root.MultiblockAttachedToBearingGUID, map);
        ReplaceGuid(root.SuspensionSecondBaseGUID, map);
        for (BearingSave& bearing : root.Bearings) {
            ReplaceGuid(bearing.BackJointGUID, map);
            ReplaceGuid(bearing.DownJointGUID, map);
            ReplaceGuid(bearing.ForwardJointGUID, map);
            ReplaceGuid(bearing.UpJointGUID, map);
            ReplaceGuid(bearing.LeftJointGUID, map);
            ReplaceGuid(bearing.RightJointGUID, map);
            if (bearing.Connection) ReplaceConnectionGuids(*bearing.Connection, map);
        }
        for (MultiblockSave& item : root.Multiblocks) {
            ReplaceGuid(item.GUID, map);
            if (item.Suspension) ReplaceGuid(item.Suspension->SecondBaseGUID, map);
            if (item.SuspensionSecondBase) ReplaceGuid(item.SuspensionSecondBase->FirstBaseGUID, map);
            if (item.Connection) ReplaceConnectionGuids(*item.Connection, map);
            for (ConnectionSave& c : item.Connections) ReplaceConnectionGuids(c, map);
            if (item.Controller)
                for (BearingInfoSave& b : item.Controller->Bearings) ReplaceGuid(b.connectionGUID, map);
        }
        // Tested here first, so a joint without a connected body does not add a log line.
        if (root.Joint && root.Joint->ConnectedBodyGUID && !root.Joint->ConnectedBodyGUID->empty())
            ReplaceGuid(root.Joint->ConnectedBodyGUID, map);
    }
}
