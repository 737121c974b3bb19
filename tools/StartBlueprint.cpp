// Builds the starter car a new level gets with the game's own model and devices, reads it the way
// the game saves a blueprint and writes the blueprint text (the data file the game places):
//   brickmor-start-blueprint [OUTPUT]   (default: saves/data/StartBlueprint.json of the source tree)
// A body of 21 cubes carries a driver seat wired to an engine (top speed 5) and four bearings: the
// two rear ones turn wheels, the two front ones turn axles of three cubes, each with a wheel on its
// own bearing at the far end. Seven Roots with a body in all.
#include <cstdio>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "blocks/BlockDevices.h"
#include "blocks/connections/ConnectionsManager.h"
#include "blocks/engines/GasEngine.h"
#include "core/MultiblocksManager.h"
#include "core/records/BlueprintSave.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "saves/RootSerializer.h"
#include "saves/SaveJson.h"
#include "tools/LevelBuilder.h"

namespace {

using namespace tools;

constexpr size_t kRoots = 7;
constexpr size_t kBodyCubes = 21;
constexpr float kEngineSpeed = 5.0f;
// Where the eye of the player who "saved" the car stood: the car stands 4 m ahead, a little below
// eye height, and drops onto the ground when placed.
const Vector3 kEye{0, 1.6f, 0};
const Vector3 kCarAt{-0.5f, 1.0f, 4.0f};

// A wheel on a new bearing on the `side` of `item`; the bearing it turns on.
Bearing* WheelOn(LevelBuilder& b, MultiBlock& item, BlockSide side) {
    Bearing* bearing = b.AddBearing(item, side, kDark);
    if (bearing == nullptr || b.Hang(item, side, T::Wheel) == nullptr) return nullptr;
    return bearing;
}

void BuildCar(LevelBuilder& b) {
    Root* body = b.FreeRoot(kCarAt);
    MultiBlock* rear[2] = {};
    MultiBlock* front[2] = {};
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 7; ++z) {
            MultiBlock* cube = b.Place(*body, T::Cube, P(x, 0, z));
            if (cube == nullptr) return;
            LevelBuilder::Paint(*cube, z == 6 ? kYellow : kRed);
            if (x != 1 && z == 0) rear[x / 2] = cube;
            if (x != 1 && z == 6) front[x / 2] = cube;
        }
    MultiBlock* seat = b.Place(*body, T::DriverSeat, P(1, 1, 2));
    MultiBlock* engine = b.Place(*body, T::Engine, P(1, 1, 5));
    if (!seat || !engine) return;
    LevelBuilder::Paint(*seat, kDark);
    b.Link(LevelBuilder::PointOf(seat), LevelBuilder::PointOf(engine), "seat to the engine");
    if (GasEngine* e = engine->GetComponentInChildren<GasEngine>(true)) e->SetMaxSpeed(kEngineSpeed);
    else b.Fail("the engine has no engine device");

    for (int i = 0; i < 2; ++i) {
        const BlockSide side = i == 0 ? BlockSide::Left : BlockSide::Right;
        b.Link(LevelBuilder::PointOf(engine), LevelBuilder::PointOf(WheelOn(b, *rear[i], side)), "engine to a rear wheel");
        Bearing* drive = b.AddBearing(*front[i], side, kDark);
        // A bearing turns about its own outward axis: the left side's turn the other way, so that
        // both sides roll forward, away from the player who gets in from behind.
        if (i == 0)
            for (MultiBlock* corner : {rear[i], front[i]})
                if (Block* block = LevelBuilder::FirstBlock(corner)) block->ToggleMultiplier(side);
        MultiBlock* hub = b.Hang(*front[i], side, T::Cube);
        b.Link(LevelBuilder::PointOf(engine), LevelBuilder::PointOf(drive), "engine to a front axle");
        if (hub == nullptr) return;
        // The axle reaches out sideways, three cubes long, the wheel at its end.
        const Point c = LevelBuilder::CellOf(hub);
        const int out = i == 0 ? -1 : 1;
        MultiBlock* end = nullptr;
        for (int k = 1; k <= 2; ++k) end = b.Place(*hub->Root, T::Cube, P(c.X + out * k, c.Y, c.Z));
        if (end == nullptr || WheelOn(b, *end, side) == nullptr) b.Fail("a front wheel did not fit");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string output =
        argc > 1 ? argv[1] : std::string(BRICKMOR_SOURCE_DIR) + "/saves/data/StartBlueprint.json";
    ConnectionRules rules;
    StartModel(rules);

    LevelBuilder b;
    BuildCar(b);
    size_t cubes = 0, bearings = 0;
    if (!b.Dynamic.empty()) cubes = b.Dynamic.front()->GetMultiBlocks().size() - 2;  // less seat and engine
    for (const Root* r : b.Dynamic) bearings += r->Bearings.size();
    std::printf("roots %zu, body cubes %zu, bearings %zu\n", b.Dynamic.size(), cubes, bearings);
    if (b.Dynamic.size() != kRoots || cubes != kBodyCubes || bearings != 6) b.Fail("the car misses its figures");
    if (b.Failed) return 1;

    // Read the way the game saves a blueprint: every Root with a body, seen from the eye.
    Engine::Step(0.02f);
    BlueprintSave save;
    save.PointOfViewPosition = kEye;
    save.PointOfViewRotation = Quaternion::identity;
    if (!ReadDynamicRoots(b.Dynamic, save.DynamicRoots)) return 1;
    if (!WriteDataFile(output, SaveJson::Write(save))) return 1;
    StopModel();
    return 0;
}
