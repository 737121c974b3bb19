#pragma once

#include <array>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Text;

// The video panel: cycles the engine's quality level and graphics tier (neither is stored here; a tier
// change asks for a restart) and switches colour correction.
class VideoSettingsPanel final : public Behaviour {
public:
    static constexpr int QualityCount = 3;
    static constexpr std::array<const char*, QualityCount> QualityNames{"Video.Lowest", "Video.Low", "Video.Middle"};
    static constexpr int TierCount = 2;

    int QualityLevel = 0;
    int Tier = 0;
    Ref<Text> QualityText;
    Ref<Text> ColorCorrectionText;
    Ref<Text> TierText;
    Ref<GameObject> RestartGameTip;

    void OnEnable() override;
    void OnQualityNext();
    void OnTierNext();
    void OnColorCorrectionToggle();
    void RefreshTexts();
};
