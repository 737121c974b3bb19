#pragma once

#include <memory>
#include <string>

#include "core/build/IBuildTool.h"
#include "engine/scene/Ref.h"
#include "player/BearingPlacementPreview.h"

class AudioClip;
class AudioSource;
class GameObject;

// Puts a bearing on the free face of a block where the preview stands; the bearing becomes that
// face's bearing of the block.
class BearingHandTool final : public IBuildTool {
public:
    Ref<GameObject> PreviewObject;
    std::string TemplatePath = "Prefabs/Items/BearingPrefab";  // the whole resource path
    std::unique_ptr<BearingPlacementPreview> PreviewControl;
    Ref<::AudioSource> Audio;
    std::shared_ptr<AudioClip> PlaceSound;

    void Enter(const std::string&) override {}
    void FixedTick() override;
    void Use() override;
    void Exit() override;
    void Tick() override {}
};
