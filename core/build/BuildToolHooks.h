#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BlockSide.h"

class Block;
class GameObject;
class IBuildTool;
class MultiBlock;

// What the builders of peers' and mods' items ask of the tools and devices, which live layers
// above the model. The composition root installs them; empty means none.
struct BuildToolHooks {
    // The template path (below "Prefabs/Items/") of a block placement tool; none for other tools.
    static inline std::function<std::optional<std::string>(const IBuildTool&)> PlacementTemplate;
    // The block placement tool's bearing build: a new Root with the given identity joined to the
    // bearing on `side` of `cell`, nothing announced when not local.
    static inline std::function<void(Block& cell, MultiBlock& item, BlockSide side, bool local,
                                     const std::string& rootGuid, int32_t onlineRootId, const std::string& modUuid,
                                     const std::vector<std::string>& connectionGuids)>
        AttachToBearing;
    // A mod item takes its mod's identity (UUID, Init, name and info).
    static inline std::function<void(MultiBlock& item, const std::string& uuid, const std::string& name,
                                     const std::string& info)>
        InitModItem;
    // The ghost model of a mod block (made under the ghost's models on first use); none for an
    // unknown uuid.
    static inline std::function<GameObject*(const std::string& uuid, GameObject& ghost)> ModPreview;
    // A suspension built for someone else does not announce its own set-up.
    static inline std::function<void(MultiBlock& item)> ClearSuspensionSend;
    // The connection rules, by connection GUID texts.
    static inline std::function<void(std::string_view, std::string_view)> ConnectByGuid;
    static inline std::function<void(std::string_view, std::string_view)> DisconnectByGuid;
};
