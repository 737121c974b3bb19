#pragma once

#include <memory>
#include <string>

#include "core/build/IBuildTool.h"
#include "engine/scene/Ref.h"
#include "player/BlockRotationGizmo.h"

class AudioSource;
class GameObject;

// Puts a small decoration (a tile) where its preview stands on a block's face; the decoration
// becomes part of that block. Overlapping another decoration is allowed.
class DecorationPlacementTool final : public IBuildTool {
public:
    Ref<GameObject> PreviewObject;
    std::string TemplatePath;  // below "Prefabs/Items/"
    bool IsModBlock = false;
    std::unique_ptr<BlockRotationGizmo> PreviewControl;
    Ref<::AudioSource> Audio;
    float EnterTime = 0;
    std::string ModUuid;

    static constexpr float kEnterDelay = 0.1f;

    void Enter(const std::string& itemData) override;
    void FixedTick() override;
    void Use() override;
    void Exit() override;
    void Tick() override {}
};
