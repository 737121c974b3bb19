/*
 * Decides which item kinds a level save keeps and which colours and connections go with them.
 * BuildRules spreads grouped rows into an array indexed by the kind's number, ItemSaveRules builds
 * that array once on first use, and ItemSaveRuleOf puts a range check in front of it.
 */
#include "saves/ItemSaveRules.h"

#include <initializer_list>

namespace detail {
namespace {

using T = ItemType;
using C = SavedColors;
using L = SavedConnections;

// The list does not own its elements, so a group is only good as a local of BuildRules.
struct Group {
    std::initializer_list<T> kinds;
    ItemSaveRule rule;
};

// The kinds a level save keeps. Everything not listed here (bearings, tools, paints, long pipes,
// rounded and sloped shapes, wooden struts, inverters, draggable blocks, tiles) is left out.
std::array<ItemSaveRule, kItemTypeCount> BuildRules() {
    const Group groups[] = {
        {{T::WoodBlock, T::StoneBlock, T::MetalBlock, T::Wheel, T::WheelBig, T::SmallPipeShort,
          T::SmallPipeBend, T::SmallPipeTee, T::SmallPipeCorner, T::SmallPipeSixWay, T::Duck, T::Flank,
          T::Ladder, T::RailsLine, T::RailsCross, T::DuckPond, T::SmallPipeCross, T::StrutArcMetal,
          T::StrutLineMetal, T::Barrel, T::GoldenBlock, T::GoldenCorner, T::GoldenEdge, T::GoldenInner,
          T::NoCollisionBlock},
         {true, C::None, L::None}},
        {{T::GlassBlock, T::GlassCab1, T::GlassCab2, T::GlassCab3}, {true, C::Renderer0Primary, L::None}},
        {{T::WheelMilitary, T::WheelThin, T::Corner, T::Cube, T::Edge, T::Inner, T::WheelPlane,
          T::MonsterWheel, T::X7Wheel},
         {true, C::EachRenderer, L::None}},
        {{T::Engine, T::VK1_A_Jet, T::DriverSeat, T::Switch, T::PushButton}, {true, C::EachRenderer, L::Single}},
        {{T::Thruster, T::Sensor, T::Cannon, T::Pixel, T::TV, T::Camera, T::Beacon, T::PotatoGun,
          T::Controller, T::FlashLights, T::LogicAnd, T::LogicOr, T::LogicXor, T::LogicNand, T::LogicNor,
          T::LogicNxor, T::Timer, T::Mortar},
         {true, C::None, L::Single}},
        {{T::SciFiCab}, {true, C::SciFiCab, L::None}},
        {{T::Suspension, T::SuspensionSecondBase}, {true, C::Renderer0, L::None}},
        {{T::SimpleModBlock, T::WheelModBlock}, {true, C::None, L::Several}},
        {{T::StrobeLights}, {true, C::SevenRenderers, L::Several}},
        {{T::Sign}, {true, C::None, L::None}},
        {{T::SpeechBlock, T::HoverEngine, T::HeadLamp, T::PassengerSeat, T::Shield},
         {true, C::Renderer0, L::Single}},
    };
    // The empty braces give every kind the default rule, which is not saved, before the groups
    // overwrite theirs.
    std::array<ItemSaveRule, kItemTypeCount> rules{};
    // The index is not checked, so a listed kind must number below kItemTypeCount. If a kind stood
    // in two groups, the later one would win.
    for (const Group& g : groups)
        for (T kind : g.kinds) rules[static_cast<size_t>(kind)] = g.rule;
    return rules;
}

}  // namespace

const std::array<ItemSaveRule, kItemTypeCount>& ItemSaveRules() {
    static const std::array<ItemSaveRule, kItemTypeCount> rules = BuildRules();
    return rules;
}

ItemSaveRule ItemSaveRuleOf(ItemType type) {
    const auto n = static_cast<int64_t>(type);
    // A number outside the table gets the default rule, so the item is left out instead of reading
    // past the array.
    if (n < 0 || n >= kItemTypeCount) return {};
    return ItemSaveRules()[static_cast<size_t>(n)];
}

}  // namespace detail
