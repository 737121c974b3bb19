#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BlockSide.h"
#include "core/build/IBuildTool.h"
#include "core/preview/PlacementPreview.h"
#include "engine/scene/Ref.h"

class AudioSource;
class Block;
class GameObject;
class MultiBlock;

// Puts one item of its kind where the placement ghost stands, on the Root under it: the aimed item's
// Root, the ground Root, or a new Root joined to the bearing on the aimed face.
class BlockPlacementTool final : public IBuildTool {
public:
    Ref<GameObject> PreviewObject;
    std::string TemplatePath;  // below "Prefabs/Items/"
    bool IsModBlock = false;
    std::unique_ptr<PlacementPreview> PreviewControl;
    Ref<::AudioSource> Audio;
    float EnterTime = 0;
    std::string ModUuid;

    // A tap within this many seconds of Enter places nothing.
    static constexpr float kEnterDelay = 0.1f;

    void Enter(const std::string& itemData) override;
    void FixedTick() override;
    void Use() override;
    void Exit() override;
    void Tick() override;

    // Joins `item` to the bearing on `side` of `baseBlock` through a new Root. Local: a fresh Root
    // GUID and the "MultiblockCreatedOnBearing" announcement; from a peer: the given identity, the
    // item put and registered without announcement.
    static void AttachToBearing(Block& baseBlock, MultiBlock& item, BlockSide side, bool local,
                                const std::string& rootGuid, int32_t onlineRootId, const std::string& modUuid,
                                const std::vector<std::string>& connectionGuids);

private:
    // A mod kind's ghost shows the selected mod's own model in place of the others under it.
    void ShowModModel();
};
