/*
 * Holds the fixed table that ties an item kind to its hand tool, preview name and template name,
 * and builds resource paths from it. The rows are compile-time constants, so there is no set-up
 * step and nothing to free. Rows hands out the whole table in order, Find searches it by kind, and
 * TemplatePath builds on Find. DecorationTemplatePath does not read the table: it spells out the
 * two tile paths itself, so a renamed tile template has to be changed in both places.
 */
#include "core/build/ItemRegistrationTable.h"

#include <algorithm>
#include <array>

namespace {

using T = ItemType;
// The seven rows with this tool all name "NoDragPreview" as their preview.
constexpr BuildToolKind kDrag = BuildToolKind::Drag;
// Also used for SuspensionSecondBase, the one row with an empty preview name. Previews may be
// shared between rows: the six logic gates and the timer all use "LogicPreview".
constexpr BuildToolKind kPlace = BuildToolKind::Placement;
// Only SquareTile and CubeTile use this tool, the same two kinds that DecorationTemplatePath
// answers for.
constexpr BuildToolKind kDeco = BuildToolKind::Decoration;

// Registration order is a contract: tools are set up in this order, and the paths are what the
// template factories are registered under.
constexpr std::array<ItemRegistrationRow, 75> kRows{{
    {T::WoodBlock, kDrag, "NoDragPreview", "WoodBlockPrefab"},
    {T::StoneBlock, kDrag, "NoDragPreview", "StoneBlockPrefab"},
    {T::GlassBlock, kDrag, "NoDragPreview", "GlassPrefab"},
    {T::MetalBlock, kDrag, "NoDragPreview", "MetalBlockPrefab"},
    {T::Wheel, kPlace, "WheelPreview", "Wheels/WheelMultiblockPrefab"},
    {T::WheelBig, kPlace, "BigWheelPreview", "Wheels/BigWheelMultiblockPrefab"},
    {T::WheelMilitary, kPlace, "WheelBTRPreview", "Wheels/WheelBTRPrefab"},
    {T::WheelPlane, kPlace, "WheelPlanePreview", "Wheels/WheelPlanePrefab"},
    {T::WheelThin, kPlace, "WheelThinPreview", "Wheels/WheelThinPrefab"},
    {T::Cannon, kPlace, "CannonPreview", "CannonPrefab"},
    {T::DriverSeat, kPlace, "SeatPreview", "DriverSeatPrefab"},
    {T::Engine, kPlace, "EnginePreview", "EnginePrefab"},
    {T::Thruster, kPlace, "JetEnginePreview", "JetEnginePrefab"},
    {T::Flank, kPlace, "FlankPreview", "FlankPrefab"},
    {T::Ladder, kPlace, "LadderPreview", "LadderPrefab"},
    {T::SmallPipeShort, kPlace, "PipeDirectPreview", "Pipes/PipeDirectPrefab"},
    {T::SmallPipeBend, kPlace, "SmallPipeBendPreview", "Pipes/SmallPipeBendPrefab"},
    {T::SmallPipeCorner, kPlace, "SmallPipeCornerPreview", "Pipes/SmallPipeCornerPrefab"},
    {T::SmallPipeTee, kPlace, "SmallPipeTeePreview", "Pipes/SmallPipeTeePrefab"},
    {T::Switch, kPlace, "SwitcherPreview", "SwitcherPrefab"},
    {T::PushButton, kPlace, "ButtonPreview", "ButtonPrefab"},
    {T::Sensor, kPlace, "SensorPreview", "SensorPrefab"},
    {T::Duck, kPlace, "DuckPreview", "DuckPrefab"},
    {T::DuckPond, kPlace, "DuckPreview", "DuckPondPrefab"},
    {T::Cube, kDrag, "NoDragPreview", "Paintable/PaintableBlockPrefab"},
    {T::Edge, kPlace, "EdgePreview", "Paintable/PaintableEdge"},
    {T::Inner, kPlace, "InnerPreview", "Paintable/PaintableInner"},
    {T::Corner, kPlace, "CornerPreview", "Paintable/PaintableCorner"},
    {T::RailsLine, kPlace, "RailsLinePreview", "RailsPrefab"},
    {T::RailsCross, kPlace, "RailsCrossPreview", "RailsCross"},
    {T::Controller, kPlace, "ControllerPreview", "ControllerPrefab"},
    {T::SciFiCab, kPlace, "SciFiCabPreview", "SciFiCabPrefab"},
    {T::VK1_A_Jet, kPlace, "Vk1AJetPreview", "VK1JetPrefab"},
    {T::SmallPipeCross, kPlace, "SmallPipeCrossPreview", "Pipes/PipeCrossPrefab"},
    {T::SmallPipeSixWay, kPlace, "SmallPipe6WaysPreview", "Pipes/Pipe6WaysPrefab"},
    {T::StrutArcMetal, kPlace, "StrutArcPreview", "StrutArcMetalPrefab"},
    {T::StrutLineMetal, kPlace, "StrutLinePreview", "StrutLineMetalPrefab"},
    {T::Pixel, kPlace, "PixelPreview", "PixelPrefab"},
    {T::FlashLights, kPlace, "FlashLightsPreview", "FlashLightsPrefab"},
    {T::LogicAnd, kPlace, "LogicPreview", "Logic/LogicAndPrefab"},
    {T::LogicOr, kPlace, "LogicPreview", "Logic/LogicOrPrefab"},
    {T::LogicXor, kPlace, "LogicPreview", "Logic/LogicXorPrefab"},
    {T::LogicNand, kPlace, "LogicPreview", "Logic/LogicNandPrefab"},
    {T::LogicNor, kPlace, "LogicPreview", "Logic/LogicNorPrefab"},
    {T::LogicNxor, kPlace, "LogicPreview", "Logic/LogicNxorPrefab"},
    {T::SimpleModBlock, kPlace, "SimpleModBlockPreview", "Mods/SimpleModBlockPrefab"},
    {T::WheelModBlock, kPlace, "WheelModPreview", "Mods/WheelModPrefab"},
    {T::Timer, kPlace, "LogicPreview", "Logic/TimerPrefab"},
    {T::StrobeLights, kPlace, "StrobeLightsPreview", "StrobeLightPrefab"},
    {T::TV, kPlace, "TVPreview", "Camera/TVPrefab"},
    {T::Camera, kPlace, "CameraPreview", "Camera/CameraPrefab"},
    {T::Sign, kPlace, "SignPreview", "SignPrefab"},
    {T::SpeechBlock, kPlace, "SpeechBlockPreview", "SpeechBlockPrefab"},
    {T::Barrel, kPlace, "BarrelPreview", "BarrelPrefab"},
    {T::GlassCab1, kPlace, "GlassCab1Preview", "GlassCabs/GlassCab1Prefab"},
    {T::GlassCab2, kPlace, "GlassCab2Preview", "GlassCabs/GlassCab2Prefab"},
    {T::GlassCab3, kPlace, "GlassCab3Preview", "GlassCabs/GlassCab3Prefab"},
    {T::HoverEngine, kPlace, "HoverEnginePreview", "HoverEnginePrefab"},
    {T::Beacon, kPlace, "BeaconPrevew", "BeaconPrefab"},
    {T::HeadLamp, kPlace, "HeadLampPreview", "HeadLampPrefab"},
    {T::PassengerSeat, kPlace, "PassengerSeatPreview", "PassSeatPrefab"},
    {T::Suspension, kPlace, "SuspensionPreview", "Suspension/SuspensionFirstBasePrefab"},
    {T::MonsterWheel, kPlace, "MonsterWheelPreview", "Wheels/MonsterWheelPrefab"},
    {T::GoldenBlock, kDrag, "NoDragPreview", "GoldenBlocks/GoldenBlock"},
    {T::GoldenCorner, kPlace, "CornerPreview", "GoldenBlocks/GoldenCorner"},
    {T::GoldenEdge, kPlace, "EdgePreview", "GoldenBlocks/GoldenEdge"},
    {T::GoldenInner, kPlace, "InnerPreview", "GoldenBlocks/GoldenInner"},
    {T::PotatoGun, kPlace, "PotatoGunPreview", "Guns/PotatoGunPrefab"},
    {T::X7Wheel, kPlace, "X7WheelPreview", "Wheels/X7WheelPrefab"},
    {T::Shield, kPlace, "ShieldPreview", "ShieldPrefab"},
    {T::SquareTile, kDeco, "SquareTilePreview", "Decorations/SquareTilePrefab"},
    {T::CubeTile, kDeco, "CubeTilePreview", "Decorations/CubeTilePrefab"},
    {T::NoCollisionBlock, kDrag, "NoDragPreview", "NoCollisionBlockPrefab"},
    {T::Mortar, kPlace, "MortarPreview", "Guns/MortarPrefab"},
    {T::SuspensionSecondBase, kPlace, "", "Suspension/SuspensionSecondBasePrefab"},
}};

// Catches a row count that is too high. If the array were declared with 76 elements and 75 rows
// were listed, the last element would be value-initialized with an empty template name, and the
// build would stop here. One row more than the declared size is already a compile error, so a new
// row means raising the number as well.
static_assert(std::ranges::all_of(kRows, [](const ItemRegistrationRow& r) { return !r.TemplateName.empty(); }));

}  // namespace

// The span views static storage, so callers may keep it for the whole run of the program.
std::span<const ItemRegistrationRow> ItemRegistrationTable::Rows() { return kRows; }

// Walks the rows from the top and returns the first match, so a second row for the same kind would
// never be found. The pointer leads into the static table: it stays valid and must not be deleted.
const ItemRegistrationRow* ItemRegistrationTable::Find(ItemType type) {
    for (const ItemRegistrationRow& row : kRows)
        if (row.Type == type) return &row;
    // A kind without a row is a normal answer, so callers test for null as TemplatePath does.
    return nullptr;
}

// Wheel, for example, has the template name "Wheels/WheelMultiblockPrefab" and gives
// "Prefabs/Items/Wheels/WheelMultiblockPrefab". The subfolder is part of the row's name, so
// nothing is added between the two parts.
std::string ItemRegistrationTable::TemplatePath(ItemType type) {
    const ItemRegistrationRow* row = Find(type);
    // Without this test a kind that has no row would dereference null; the empty string tells the
    // caller there is no template.
    if (!row) return {};
    // The folder is a string_view, so it is first made into a string that the template name can be
    // appended to.
    std::string path(kItemsFolder);
    path += row->TemplateName;
    return path;
}

// For the two tiles the result equals TemplatePath: SquareTile gives
// "Prefabs/Items/Decorations/SquareTilePrefab" either way. The difference lies in the other kinds,
// where this returns no value even if the kind has a row, so the call also tells whether a kind is
// a decoration.
std::optional<std::string> ItemRegistrationTable::DecorationTemplatePath(ItemType type) {
    if (type == ItemType::SquareTile) return std::string(kDecorationsFolder) + "SquareTilePrefab";
    if (type == ItemType::CubeTile) return std::string(kDecorationsFolder) + "CubeTilePrefab";
    return std::nullopt;
}
