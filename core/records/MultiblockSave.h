/*
 * Gathers the saved state of one placed item: its pose, an optional record per device kind, its
 * signal points, colours and decorations. Device settings live in their own small records, so a
 * new kind needs its record type and an optional member here.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/services/ItemType.h"
#include "core/records/ConnectionSave.h"
#include "core/records/ControllerSave.h"
#include "core/records/DecorationSave.h"
#include "core/records/DriverSeatSave.h"
#include "core/records/EngineSave.h"
#include "core/records/FlashLightsSave.h"
#include "core/records/HoverEngineSave.h"
#include "core/records/LogicSave.h"
#include "core/records/MortarSave.h"
#include "core/records/PushButtonSave.h"
#include "core/records/SensorSave.h"
#include "core/records/ShieldSave.h"
#include "core/records/SignSave.h"
#include "core/records/SimpleModBlockSave.h"
#include "core/records/SpeechBlockSave.h"
#include "core/records/SuspensionSave.h"
#include "core/records/SuspensionSecondBaseSave.h"
#include "core/records/SwitchSave.h"
#include "core/records/ThrusterSave.h"
#include "core/records/TimerSave.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// One placed item of a Root; pose local to the Root. At most the device record matching `ItemType` is set.
struct MultiblockSave {
    std::optional<std::string> GUID;
    Vector3 Position;
    // All zero until filled, which is no valid rotation; identity would have w at 1.
    Quaternion Rotation{0, 0, 0, 0};
    ::ItemType ItemType = ::ItemType::WoodBlock;
    bool IsGrounded = false;
    // Unset differs from a record of defaults: unset means no button state is stored, while IsOn
    // false records a button that is off.
    std::optional<PushButtonSave> PushButton;
    std::optional<SwitchSave> Switch;
    std::optional<SensorSave> Sensor;
    std::optional<ThrusterSave> Thruster;
    std::optional<DriverSeatSave> DriverSeat;
    std::optional<ConnectionSave> Connection;   // the single connection point
    std::vector<ConnectionSave> Connections;    // items with several points (mod blocks, strobe lights)
    std::optional<EngineSave> Engine;
    std::optional<ControllerSave> Controller;
    std::optional<FlashLightsSave> FlashLights;
    std::optional<LogicSave> Logic;
    std::optional<TimerSave> Timer;
    std::optional<SignSave> Sign;
    std::optional<SpeechBlockSave> SpeechBlock;
    std::optional<HoverEngineSave> HoverEngine;
    std::optional<SuspensionSave> Suspension;
    // Can name the first base by GUID text, as Suspension can name the second.
    std::optional<SuspensionSecondBaseSave> SuspensionSecondBase;
    std::optional<ShieldSave> Shield;
    std::optional<MortarSave> Mortar;
    std::optional<SimpleModBlockSave> SimpleModBlock;
    std::vector<Color> Colors;
    // Poses here are relative to this item, while Position and Rotation above are relative to the
    // Root.
    std::vector<DecorationSave> Decorations;
};
