/*
 * A plain value that carries one placed item between the save text and the scene. VisitFields
 * walks it by name, BlueprintGuids rewrites its GUIDs and DeviceStateRestorer applies it to a
 * MultiBlock. During a restore, connection records keep pointers to it, so it must stay at its
 * address while they are in use.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ItemType.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "saves/records/ConnectionSave.h"
#include "saves/records/ControllerSave.h"
#include "saves/records/DecorationSave.h"
#include "saves/records/DriverSeatSave.h"
#include "saves/records/EngineSave.h"
#include "saves/records/FlashLightsSave.h"
#include "saves/records/HoverEngineSave.h"
#include "saves/records/LogicSave.h"
#include "saves/records/MortarSave.h"
#include "saves/records/PushButtonSave.h"
#include "saves/records/SensorSave.h"
#include "saves/records/ShieldSave.h"
#include "saves/records/SignSave.h"
#include "saves/records/SimpleModBlockSave.h"
#include "saves/records/SpeechBlockSave.h"
#include "saves/records/SuspensionSave.h"
#include "saves/records/SuspensionSecondBaseSave.h"
#include "saves/records/SwitchSave.h"
#include "saves/records/ThrusterSave.h"
#include "saves/records/TimerSave.h"

// One placed item of a Root; pose local to the Root. At most the device record matching `ItemType` is set.
struct MultiblockSave {
    std::optional<std::string> GUID;
    Vector3 Position;
    // All zero is not a rotation and differs from the identity, so a record must have this filled
    // in before its pose is used.
    Quaternion Rotation{0, 0, 0, 0};
    ::ItemType ItemType = ::ItemType::WoodBlock;
    bool IsGrounded = false;
    std::optional<PushButtonSave> PushButton;
    std::optional<SwitchSave> Switch;
    std::optional<SensorSave> Sensor;
    std::optional<ThrusterSave> Thruster;
    std::optional<DriverSeatSave> DriverSeat;
    std::optional<ConnectionSave> Connection;   // the single connection point
    // Entry i belongs to point i of the item, so the order matters.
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
    std::optional<SuspensionSecondBaseSave> SuspensionSecondBase;
    std::optional<ShieldSave> Shield;
    std::optional<MortarSave> Mortar;
    std::optional<SimpleModBlockSave> SimpleModBlock;
    // For kinds painted per renderer, colour i goes to renderer i; an empty list leaves the item's
    // colours alone.
    std::vector<Color> Colors;
    std::vector<DecorationSave> Decorations;
};
