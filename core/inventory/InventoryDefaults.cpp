/*
 * Holds the built-in inventory as two constant tables and turns their rows into list entries. A
 * row carries only an item type, an icon path, a translation key and an artist number; MakeEntry
 * resolves these into an ItemInfo with translated texts. AddBase and AddLate run their own table
 * through MakeEntry and hand the results to the caller's list, while BaseRows and LateRows expose
 * the raw rows. The only mutable state here is the pair of artist pages, which MakeEntry reads
 * while building, so they have to be set before the lists are filled.
 */
#include "core/inventory/InventoryDefaults.h"

#include <array>

#include "app/services/Localization.h"

// Read anew whenever a row with an artist is built: the value present when AddBase or AddLate runs
// is the one those entries get.
std::string InventoryDefaults::Artist1Page;
std::string InventoryDefaults::Artist2Page;

namespace {

using T = ItemType;

// The order is a contract with saved quick-access slots: never insert, only append after the end.
constexpr std::array<InventoryRow, InventoryDefaults::kBaseCount> kBase{{
    {T::Hammer, "Items/hammer-icon", "Item.Hammer", 1},
    {T::ConnectionTool, "Items/connection-tool-icon", "Item.ConnectionTool", 1},
    {T::GravityTool, "Items/gravity-icon", "Item.PhysicsSwitcher", 0},
    {T::Engine, "Items/gas-engine-icon", "Item.GasEngine", 2},
    {T::DriverSeat, "Items/driver-seat-icon", "Item.DriverSeat", 2},
    {T::Bearing, "Items/bearing-icon", "Item.Bearing", 2},
    {T::Thruster, "Items/jet-engine-icon", "Item.Thruster", 2},
    {T::Switch, "Items/switcher-icon", "Item.Switch", 2},
    {T::PushButton, "Items/button-icon", "Item.Button", 2},
    {T::Sensor, "Items/sensor-icon", "Item.Sensor", 1},
    {T::Controller, "Items/controller-icon", "Item.RotationController", 1},
    {T::Ladder, "Items/ladder-icon", "Item.Ladder", 2},
    {T::Flank, "Items/flank-icon", "Item.Flank", 2},
    {T::RailsLine, "Items/rails-line-icon", "Item.RailsLine", 2},
    {T::RailsCross, "Items/rails-cross-icon", "Item.RailsCross", 2},
    {T::Wheel, "Items/wheel2-icon", "Item.Wheel", 1},
    {T::WheelBig, "Items/wheel-icon", "Item.BigWheel", 1},
    {T::WheelMilitary, "Items/wheel-btr-icon", "Item.WheelBTR", 2},
    {T::WheelThin, "Items/wheel-thin-icon", "Item.WheelThin", 2},
    {T::WheelPlane, "Items/wheel-plane-icon", "Item.WheelPlane", 2},
    {T::X7Wheel, "Items/x7wheel-icon", "Item.X7Wheel", 2},
    {T::SmallPipeShort, "Items/pipe-direct-icon", "Item.SmallPipeShort", 1},
    {T::SmallPipeBend, "Items/small-pipe-bend-icon", "Item.SmallPipeBend", 1},
    {T::SmallPipeCorner, "Items/small-pipe-corner-icon", "Item.SmallPipeCorner", 1},
    {T::SmallPipeTee, "Items/small-pipe-tee-icon", "Item.SmallPipeTee", 1},
    {T::SmallPipeCross, "Items/small-pipe-cross-icon", "Item.SmallPipeFourWay", 1},
    {T::SmallPipeSixWay, "Items/small-pipe-6-ways-icon", "Item.SmallPipeSixWay", 1},
    {T::Duck, "Items/duck-icon", "Item.Duck", 0},
    {T::DuckPond, "Items/duck-pond-icon", "Item.DuckPond", 0},
    {T::WoodBlock, "Items/wood-block-icon", "Item.WoodenBlock", 0},
    {T::StoneBlock, "Items/stone-block-icon", "Item.StoneBlock", 0},
    {T::GlassBlock, "Items/glass-icon", "Item.GlassBlock", 0},
    {T::MetalBlock, "Items/metal-block-icon", "Item.MetalBlock", 2},
    {T::Cube, "Items/paintable-cube-icon", "Item.Cube", 2},
    {T::Inner, "Items/paintable-inner-icon", "Item.Inner", 2},
    {T::Edge, "Items/paintable-edge-icon", "Item.Edge", 2},
    {T::Corner, "Items/paintable-corner-icon", "Item.Corner", 2},
    {T::PaintWhite, "Items/paint-white-icon", "Item.WhitePaint", 2},
    {T::PaintBrightRed, "Items/paint-red-icon", "Item.RedPaint", 2},
    {T::PaintBrightBlue, "Items/paint-bright-blue-icon", "Item.BluePaint", 2},
    {T::PaintDarkAzure, "Items/paint-dark-azure-icon", "Item.DarkAzurePaint", 2},
    {T::PaintYellowishGreen, "Items/paint-yellowish-green-icon", "Item.YellowishGreenPaint", 2},
    {T::PaintBrightGreen, "Items/paint-bright-green-icon", "Item.BrightGreenPaint", 2},
    {T::PaintReddishBrown, "Items/paint-reddish-brown-icon", "Item.ReddishBrownPaint", 2},
    {T::PaintBrickYellow, "Items/paint-brick-yellow-icon", "Item.BrickYellowPaint", 2},
    {T::PaintBlack, "Items/paint-black-icon", "Item.BlackPaint", 2},
    {T::PaintDarkStoneGray, "Items/paint-dark-stone-gray-icon", "Item.DarkStoneGrayPaint", 2},
    {T::PaintBrightYellow, "Items/paint-bright-yellow-icon", "Item.BrightYellowPaint", 2},
    {T::PaintLightPurple, "Items/paint-light-purple-icon", "Item.LightPurplePaint", 2},
    {T::PaintOliveGreen, "Items/paint-olive-green-icon", "Item.OliveGreenPaint", 2},
    {T::PaintOrange, "Items/orange-paint-icon", "Item.OrangePaint", 2},
    {T::Pixel, "Items/pixel-icon", "Item.Pixel", 0},
    {T::LogicAnd, "Items/logic-and-icon", "Item.AndGate", 0},
    {T::LogicOr, "Items/logic-or-icon", "Item.OrGate", 0},
    {T::LogicXor, "Items/logic-xor-icon", "Item.XorGate", 0},
    {T::LogicNand, "Items/logic-nand-icon", "Item.NandGate", 0},
    {T::LogicNor, "Items/logic-nor-icon", "Item.NorGate", 0},
    {T::LogicNxor, "Items/logic-nxor-icon", "Item.NxorGate", 0},
    {T::Timer, "Items/timer-icon", "Item.Timer", 0},
    {T::SquareTile, "Items/square-tile-icon", "Item.SquareTile", 0},
    {T::CubeTile, "Items/cube-tile-icon", "Item.CubeTile", 0},
    {T::NoCollisionBlock, "Items/no-collision-icon", "Item.NoCollisionBlock", 0},
    {T::Mortar, "Items/mortar-icon", "Item.Mortar", 0},
}};

// The size is written out by hand and matches the 27 rows. A 28th row without raising it does not
// compile, while a size that is too large compiles and leaves blank rows at the end, which AddLate
// would still pass on. The artist number is 0 throughout this table, so no entry from it gets a
// credit link.
constexpr std::array<InventoryRow, 27> kLate{{
    {T::StrutArcMetal, "Items/strut-arc-metal-icon", "Item.StrutArcMetal", 0},
    {T::StrutLineMetal, "Items/strut-line-metal-icon", "Item.StrutLineMetal", 0},
    {T::Cannon, "Items/cannon-icon", "Item.Cannon", 0},
    {T::FlashLights, "Items/flash-lights-icon", "Item.FlashLights", 0},
    {T::Camera, "Items/camera-icon", "Item.Camera", 0},
    {T::TV, "Items/tv-icon", "Item.Monitor", 0},
    {T::Sign, "Items/sign-icon", "Item.Sign", 0},
    {T::Barrel, "Items/barrel-icon", "Item.Barrel", 0},
    {T::HoverEngine, "Items/hover-engine-icon", "Item.HoverEngine", 0},
    {T::HeadLamp, "Items/headlamp-icon", "Item.HeadLamp", 0},
    {T::PassengerSeat, "Items/passenger-seat-icon", "Item.PassengerSeat", 0},
    {T::SciFiCab, "Items/sci-fi-cab-icon", "Item.SciFiCab", 0},
    {T::VK1_A_Jet, "Items/vk1-a-jet-icon", "Item.Vk1AJet", 0},
    {T::StrobeLights, "Items/strobe-light-3-icon", "Item.StrobeLights", 0},
    {T::SpeechBlock, "Items/speech-icon", "Item.SpeechBlock", 0},
    {T::GlassCab1, "Items/glasscab1-icon", "Item.GlassCab1", 0},
    {T::GlassCab2, "Items/glasscab2-icon", "Item.GlassCab2", 0},
    {T::GlassCab3, "Items/glasscab3-icon", "Item.GlassCab3", 0},
    {T::Beacon, "Items/beacon-icon", "Item.Beacon", 0},
    {T::Suspension, "Items/spring-icon", "Item.Suspension", 0},
    {T::MonsterWheel, "Items/monster-wheel-icon", "Item.MonsterWheel", 0},
    {T::GoldenBlock, "Items/golden-block-icon", "Item.GoldenBlock", 0},
    {T::GoldenInner, "Items/golden-inner-icon", "Item.GoldenInner", 0},
    {T::GoldenEdge, "Items/golden-edge-icon", "Item.GoldenEdge", 0},
    {T::GoldenCorner, "Items/golden-corner-icon", "Item.GoldenCorner", 0},
    {T::PotatoGun, "Items/potato-gun-icon", "Item.PotatoGun", 0},
    {T::Shield, "Items/shield-icon", "Item.Shield", 0},
}};

}  // namespace

// The span looks straight into a constexpr array with static storage, so nothing is copied and
// callers may keep it for the life of the program.
std::span<const InventoryRow> InventoryDefaults::BaseRows() { return kBase; }
std::span<const InventoryRow> InventoryDefaults::LateRows() { return kLate; }

// Builds an entry from one row without changing any state of this class. The translation keys are
// written out per row, not derived from the type: TV uses "Item.Monitor" and GravityTool uses
// "Item.PhysicsSwitcher", so renaming a type does not rename its key.
ItemInfo InventoryDefaults::MakeEntry(const InventoryRow& row) {
    ItemInfo e;
    e.ItemType = row.Type;
    e.Icon = std::string(row.Icon);
    // The translated text is stored, not the key, so an entry does not follow a later language
    // change by itself; it has to be built again. A key with no translation gives an empty title.
    e.Title = Localization::Translate(row.TitleKey).value_or("");
    // The description key is the title key plus ".Desc": "Item.Hammer" looks up
    // "Item.Hammer.Desc". A new row therefore needs two translations, and a missing one gives an
    // empty description.
    e.Description = Localization::Translate(std::string(row.TitleKey) + ".Desc").value_or("");
    // Artist 0 means no credit: for a row such as Pixel the block is skipped, and both credit
    // fields keep the defaults of ItemInfo.
    if (row.Artist != 0) {
        e.Credit = std::string();
        // Hammer has artist 1 and takes Artist1Page; Engine has artist 2 and takes Artist2Page.
        // Any other nonzero number would also end up with the second page, so a third artist needs
        // a branch of its own here.
        e.CreditLink = row.Artist == 1 ? Artist1Page : Artist2Page;
    }
    return e;
}

// Offers the rows in table order, from Hammer to Mortar, which is the order that saved slots
// depend on. Each call translates and builds the entries again.
void InventoryDefaults::AddBase(InventoryItemList& list) {
    for (const InventoryRow& row : kBase) list.AddUnique(MakeEntry(row));
}

// These rows are not covered by AddBase, so a list meant to hold the full set needs both calls.
void InventoryDefaults::AddLate(InventoryItemList& list) {
    for (const InventoryRow& row : kLate) list.AddUnique(MakeEntry(row));
}
