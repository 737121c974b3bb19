#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "app/services/ItemType.h"
#include "engine/math/Color.h"
#include "engine/physics/JointDrive.h"

// Shared values, set once on first use.
class GameConstants {
public:
    // Bearing joint drive presets (position spring, position damper, maximum force).
    static constexpr JointDrive FreeBearingDrive{0, 0, 50000};
    static constexpr JointDrive EngineBearingDrive{0, 50000, 50000};
    static constexpr JointDrive SeatBearingDrive{200000, 50000, 50000};
    static constexpr JointDrive ControllerBearingDrive{2000000, 5000, 5000};

    // The hammer pushes a hit body with mass^0.8 times this along the view direction.
    static constexpr float HammerForce = 1000.0f;
    static constexpr float HammerForceFactor = HammerForce;
    static constexpr float DoubleClickInterval = 0.5f;

    // The physics accuracy slider: value v gives the fixed step 0.02 - 0.0015 (v - 1) s. A step from
    // a peer outside the slider's steps is refused.
    static constexpr float PhysicsSliderMin = 1;
    static constexpr float PhysicsSliderMax = 10;
    static constexpr float FixedStepForSlider(float v) { return 0.02f - 0.0015f * (v - 1); }
    static constexpr float MinFixedStep = 0.02f - 0.0015f * (PhysicsSliderMax - 1);
    static constexpr float MaxFixedStep = 0.02f;

    // The texts the sensor popup shows for its two modes.
    static constexpr const char* SensorButtonModeText = "BUTTON";
    static constexpr const char* SensorSwitchModeText = "SWITCH";

    static const std::string& ApplicationId();
    static const std::string& StorePageUrl();
    static const std::string& ShareText();

    // The 14 paint kinds in palette order, each with its colour (alpha 1).
    static const std::array<std::pair<ItemType, Color>, 14>& PaintPalette();
    // The palette colour of a paint kind; none for any other kind.
    static std::optional<Color> PaintColor(ItemType paint);

    // Wire colours of signal connections by kind, 1..7; index 0 is unused (gray).
    static const std::array<Color, 8>& ConnectionColors();
    static const std::array<Color, 2>& SlotColors();
};
