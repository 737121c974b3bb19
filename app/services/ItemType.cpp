/*
 * Converts item kinds to and from names and plain integers, and sorts out the paint and mod kinds.
 * One name table serves both directions, with the enum's number as the index, so a name's position
 * is its meaning. Unknown names and numbers out of range give an empty result instead of an
 * invalid kind.
 */
#include "app/services/ItemType.h"

#include <algorithm>

namespace {

// The order must follow the enum's numbers: a row inserted or moved here shifts the name of each
// kind after it. A missing row would compile and leave an empty name at the end.
constexpr std::array<std::string_view, kItemTypeCount> kNames{{
    "WoodBlock",
    "StoneBlock",
    "MetalBlock",
    "GlassBlock",
    "Bearing",
    "Wheel",
    "WheelBig",
    "WheelMilitary",
    "WheelThin",
    "Engine",
    "Thruster",
    "Nothing",
    "DriverSeat",
    "Hammer",
    "ConnectionTool",
    "SmallPipeLong",
    "SmallPipeShort",
    "SmallPipeBend",
    "SmallPipeTee",
    "SmallPipeCorner",
    "SmallPipeFourWay",
    "SmallPipeFourWayTee",
    "SmallPipeFiveWay",
    "SmallPipeSixWay",
    "Switch",
    "PushButton",
    "Sensor",
    "Duck",
    "Flank",
    "Ladder",
    "Cannon",
    "RailsLine",
    "RailsBend",
    "RailsCross",
    "AntiCone",
    "AntiPyramid",
    "AntiSpade",
    "CCone",
    "CPyramid",
    "CSpade",
    "Corner",
    "CornerRound",
    "CornerSloper",
    "Cube",
    "Edge",
    "EdgeRound",
    "EdgeSlope",
    "Inner",
    "InnerRound",
    "InnerSlope",
    "PaintWhite",
    "PaintBrightRed",
    "PaintBrightBlue",
    "PaintDarkAzure",
    "PaintYellowishGreen",
    "PaintBrightGreen",
    "PaintReddishBrown",
    "PaintBrickYellow",
    "PaintBlack",
    "PaintDarkStoneGray",
    "PaintBrightYellow",
    "PaintLightPurple",
    "PaintOliveGreen",
    "Controller",
    "WheelPlane",
    "SciFiCab",
    "DuckPond",
    "VK1_A_Jet",
    "SmallPipeCross",
    "Suspension",
    "SuspensionSecondBase",
    "GravityTool",
    "StrutArcMetal",
    "StrutArcWood",
    "StrutLineMetal",
    "StrutLineWood",
    "Pixel",
    "FlashLights",
    "LogicAnd",
    "LogicOr",
    "LogicXor",
    "LogicNand",
    "LogicNor",
    "LogicNxor",
    "Timer",
    "Inverter",
    "SimpleModBlock",
    "WheelModBlock",
    "StrobeLights",
    "DraggableBlock",
    "TV",
    "Camera",
    "Sign",
    "SpeechBlock",
    "Barrel",
    "GlassCab1",
    "GlassCab2",
    "GlassCab3",
    "HoverEngine",
    "Beacon",
    "HeadLamp",
    "PassengerSeat",
    "MonsterWheel",
    "GoldenBlock",
    "GoldenCorner",
    "GoldenEdge",
    "GoldenInner",
    "PotatoGun",
    "PotatoGunTool",
    "X7Wheel",
    "Shield",
    "SquareTile",
    "RectTile",
    "CubeTile",
    "NoCollisionBlock",
    "PaintOrange",
    "Mortar",
}};

}  // namespace

std::string_view ItemTypeName(ItemType type) {
    const auto v = static_cast<int32_t>(type);
    // Guards against enum values made by a cast from an unchecked number. The returned view points
    // at a literal, so it stays valid for the whole run.
    if (v < 0 || v >= kItemTypeCount) return {};
    return kNames[static_cast<size_t>(v)];
}

std::optional<ItemType> ParseItemTypeName(std::string_view name) {
    const auto it = std::find(kNames.begin(), kNames.end(), name);
    if (it == kNames.end()) return std::nullopt;
    return static_cast<ItemType>(it - kNames.begin());
}

std::optional<ItemType> ItemTypeFromInt(int64_t value) {
    // Compared at 64 bits before the cast, so a large value such as 4294967296 is refused rather
    // than cut down to 0.
    if (value < 0 || value >= kItemTypeCount) return std::nullopt;
    return static_cast<ItemType>(value);
}

bool IsPaint(ItemType type) {
    const auto v = static_cast<int32_t>(type);
    // PaintWhite (50) to PaintOliveGreen (62) are consecutive; PaintOrange sits apart near the end
    // of the table, so it is tested by itself.
    return (v >= 50 && v <= 62) || type == ItemType::PaintOrange;
}

bool IsModKind(ItemType type) { return type == ItemType::SimpleModBlock || type == ItemType::WheelModBlock; }
