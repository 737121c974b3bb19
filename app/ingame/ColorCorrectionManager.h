#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// Owns the scene's colour grading effects and the stored "colorcorrection" switch. The game ships no
// grading effect, so the list stays empty and the switch is only stored.
class ColorCorrectionManager final : public Behaviour {
public:
    static constexpr const char* kPref = "colorcorrection";
    static ColorCorrectionManager* Instance();

    std::vector<Ref<Behaviour>> MobileColorGradings;

    static bool GetEnabled();
    void SetEnabled(bool enabled);
    void Toggle() { SetEnabled(!GetEnabled()); }

    void Start() override;
    void OnDestroy() override;
};
