// Builds the built-in example level with the game's own model and devices, saves it the way the game
// saves a level and writes the level text (the data file the game loads as its example):
//   brickmor-example-level [OUTPUT]   (default: saves/data/ExampleSave.json of the source tree)
// On the BigWorld ground: a switch-and-gate contraption, a windmill turned by an engine, a crane
// moved by a controller, a roundabout, a row of swinging lamps and painted build-up. Beside them a
// drivable car (driver seat, engine, controller, four wheels on bearings, a turret) and a few loose
// painted stacks. Identities are numbered, so the same build gives the same text.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "blocks/BlockDevices.h"
#include "blocks/connections/ConnectionRules.h"
#include "blocks/connections/ConnectionsManager.h"
#include "blocks/controller/Controller.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/switches/Switcher.h"
#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "core/connections/Connection.h"
#include "core/events/ConnectionEventArgs.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "core/events/RootEventArgs.h"
#include "core/paint/Paintable.h"
#include "core/records/LevelSave.h"
#include "core/templates/ItemTemplates.h"
#include "core/util/Guid.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "player/BlockPlacementTool.h"
#include "saves/RootSerializer.h"
#include "saves/SaveJson.h"
#include "saves/SaveManager.h"
#include "saves/restore/DeviceStateRestorer.h"
#include "saves/worlds/WorldBuilder.h"
#include "saves/worlds/WorldDescription.h"
#include "tools/LevelBuilder.h"

namespace {

using namespace tools;

// The level's figures; the build stops with an error when it does not meet them.
constexpr size_t kGroundItems = 256;
// Every hung part starts a Root of its own: windmill 1, crane 2, roundabout 4, lamps 5, car 6 with
// its chassis, and 7 loose stacks make 25.
constexpr size_t kDynamicRoots = 25;
// With 256 items on the ground, 149 remain for the dynamic Roots. Changing a device shifts how
// many of those the loose stacks must supply.
constexpr size_t kAllItems = 405;
// Windmill 1, crane 2, roundabout 4, lamps 5 and car 5 make 17. Nothing tops this number up, so
// adding or dropping a bearing means changing it here.
constexpr size_t kAllBearings = 17;

// The switch-and-gate contraption: two switches into an AND gate that lights a pixel, a third switch
// through a NOT-like NOR into a lamp, and a push button whose timer blinks a pixel row.
void BuildContraption(LevelBuilder& b, Root& ground) {
    MultiBlock* swA = b.Place(ground, T::Switch, P(-20, 0, 60));
    MultiBlock* swB = b.Place(ground, T::Switch, P(-18, 0, 60));
    MultiBlock* andGate = b.Place(ground, T::LogicAnd, P(-19, 0, 63));
    MultiBlock* pixel = b.Place(ground, T::Pixel, P(-19, 0, 66));
    // Links run from the source to the part it drives, so the first argument is the sender.
    b.Link(LevelBuilder::PointOf(swA), LevelBuilder::PointOf(andGate), "switch A to the AND gate");
    b.Link(LevelBuilder::PointOf(swB), LevelBuilder::PointOf(andGate), "switch B to the AND gate");
    b.Link(LevelBuilder::PointOf(andGate), LevelBuilder::PointOf(pixel), "AND gate to its pixel");
    LevelBuilder::Paint(*swA, kRed);
    LevelBuilder::Paint(*swB, kBlue);

    MultiBlock* swC = b.Place(ground, T::Switch, P(-15, 0, 60));
    MultiBlock* norGate = b.Place(ground, T::LogicNor, P(-15, 0, 63));
    MultiBlock* lamp = b.Place(ground, T::FlashLights, P(-15, 0, 66));
    b.Link(LevelBuilder::PointOf(swC), LevelBuilder::PointOf(norGate), "switch C to the NOR gate");
    b.Link(LevelBuilder::PointOf(norGate), LevelBuilder::PointOf(lamp), "NOR gate to its lamp");
    LevelBuilder::Paint(*swC, kGreen);

    MultiBlock* button = b.Place(ground, T::PushButton, P(-11, 0, 60));
    MultiBlock* timer = b.Place(ground, T::Timer, P(-11, 0, 63));
    b.Link(LevelBuilder::PointOf(button), LevelBuilder::PointOf(timer), "button to the timer");
    // The pixels take x -12, -11 and -10, centred on the timer's column at -11.
    for (int i = 0; i < 3; ++i) {
        MultiBlock* p = b.Place(ground, T::Pixel, P(-12 + i, 0, 66));
        b.Link(LevelBuilder::PointOf(timer), LevelBuilder::PointOf(p), "timer to a pixel");
    }
    LevelBuilder::Paint(*button, kYellow);
    // Switch A is saved as on, so turning on switch B is enough to light the AND gate's pixel.
    if (Switcher* s = swA ? swA->GetComponentInChildren<Switcher>(true) : nullptr) s->SetIsOn(true);
}

// A tower with an engine-driven windmill on its front face: hub and four painted blades.
void BuildWindmill(LevelBuilder& b, Root& ground) {
    MultiBlock* top = nullptr;
    // Each pass overwrites top, which ends as the sixth block at y 5. The axle goes there.
    for (int y = 0; y < 6; ++y) top = b.Place(ground, T::MetalBlock, P(0, y, 70));
    MultiBlock* engine = b.Place(ground, T::Engine, P(1, 0, 70));
    // Leaving early skips the bearing and the hung Root. Later builders would make up the item
    // counts, but the bearing and Root totals in main would still miss and stop the build.
    if (!top || !engine) return;
    Bearing* axle = b.AddBearing(*top, BlockSide::Back, kRed);
    // The hub hangs on the same face that received the bearing, so the two sides must be changed
    // together.
    MultiBlock* hub = b.Hang(*top, BlockSide::Back, T::MetalBlock);
    if (!hub) return;
    // The hub belongs to a new Root, so the blades are placed in that Root's grid, counted from
    // the hub's cell, and turn with it.
    Root& mill = *hub->Root;
    const Point c = LevelBuilder::CellOf(hub);
    for (int i = 1; i <= 2; ++i) {
        // Two rings of four give eight blades in a flat cross. Adding 6 keeps the colour index
        // from going negative: the blade at x -2 gives (-2 + 6) % 6 = 4, the one at x 2 gives 2.
        for (const Point& d : {P(i, 0, 0), P(-i, 0, 0), P(0, i, 0), P(0, -i, 0)})
            if (MultiBlock* blade = b.Place(mill, T::WoodBlock, P(c.X + d.X, c.Y + d.Y, c.Z + d.Z)))
                LevelBuilder::Paint(*blade, kRainbow[(d.X + d.Y + 6) % 6]);
    }
    b.Link(LevelBuilder::PointOf(engine), LevelBuilder::PointOf(axle), "engine to the windmill axle");
    if (GasEngine* e = engine->GetComponentInChildren<GasEngine>(true)) {
        // The current speed is set as well as the limit, so the engine is saved with its speed at
        // the maximum.
        e->SetMaxSpeed(4);
        e->CurrentSpeed = 4;
    }
}

// A crane on a turntable: a controller swings the turntable and lifts the arm in steps.
void BuildCrane(LevelBuilder& b, Root& ground) {
    MultiBlock* base = b.Place(ground, T::MetalBlock, P(8, 0, 76));
    MultiBlock* controller = b.Place(ground, T::Controller, P(10, 0, 76));
    MultiBlock* sw = b.Place(ground, T::Switch, P(10, 0, 74));
    if (!base || !controller || !sw) return;
    Bearing* turn = b.AddBearing(*base, BlockSide::Up, kYellow);
    MultiBlock* deck = b.Hang(*base, BlockSide::Up, T::MetalBlock);
    if (!deck) return;
    Root& deckRoot = *deck->Root;
    const Point d = LevelBuilder::CellOf(deck);
    MultiBlock* mast = nullptr;
    // The mast rises four cells above the deck in the deck's Root, so it turns with the turntable.
    // The last block placed carries the arm's bearing.
    for (int y = 1; y <= 4; ++y) mast = b.Place(deckRoot, T::MetalBlock, P(d.X, d.Y + y, d.Z));
    b.Place(deckRoot, T::MetalBlock, P(d.X - 1, d.Y, d.Z));
    b.Place(deckRoot, T::MetalBlock, P(d.X + 1, d.Y, d.Z));
    if (!mast) return;
    Bearing* lift = b.AddBearing(*mast, BlockSide::Forward, kYellow);
    MultiBlock* arm = b.Hang(*mast, BlockSide::Forward, T::MetalBlock);
    if (!arm) return;
    Root& armRoot = *arm->Root;
    const Point a = LevelBuilder::CellOf(arm);
    // The arm reaches six cells forward from its first block, and the barrel sits on top of the
    // far end.
    for (int z = 1; z <= 6; ++z)
        if (MultiBlock* part = b.Place(armRoot, T::MetalBlock, P(a.X, a.Y, a.Z + z))) LevelBuilder::Paint(*part, kYellow);
    b.Place(armRoot, T::Barrel, P(a.X, a.Y + 1, a.Z + 6));

    // The turntable is linked before the arm, which matches task lists 0 and 1 below. Keep the two
    // orders in step.
    b.Link(LevelBuilder::PointOf(controller), LevelBuilder::PointOf(turn), "controller to the turntable");
    b.Link(LevelBuilder::PointOf(controller), LevelBuilder::PointOf(lift), "controller to the arm");
    b.Link(LevelBuilder::PointOf(sw), LevelBuilder::PointOf(controller), "switch to the controller");
    if (Controller* c = controller->GetComponentInChildren<Controller>(true)) {
        // Both lists have five entries, and each starts and ends at 0, so the looped sequence
        // joins up without a jump.
        const int32_t turnSteps[] = {0, 90, 180, 90, 0};
        const int32_t liftSteps[] = {0, 20, 40, 20, 0};
        // If the first list is refused, the second is not tried. Fail marks the builder, and main
        // then stops before anything is written.
        if (!c->SetTasks(0, turnSteps) || !c->SetTasks(1, liftSteps)) b.Fail("controller tasks refused");
        c->SetIsLooped(true);
        c->SetSpeed(0.5f);
        // Called last, once the tasks, loop flag and speed are all set.
        c->ApplySettings();
    }
}

// A roundabout: an engine turns a platform, and three cups spin freely on its rim.
void BuildRoundabout(LevelBuilder& b, Root& ground) {
    MultiBlock* pivot = b.Place(ground, T::MetalBlock, P(-8, 0, 82));
    MultiBlock* engine = b.Place(ground, T::Engine, P(-10, 0, 82));
    if (!pivot || !engine) return;
    Bearing* axle = b.AddBearing(*pivot, BlockSide::Up, kBlue);
    MultiBlock* hub = b.Hang(*pivot, BlockSide::Up, T::WoodBlock);
    if (!hub) return;
    Root& platform = *hub->Root;
    const Point h = LevelBuilder::CellOf(hub);
    std::vector<MultiBlock*> rim;
    // A 5 by 5 square without its centre gives 24 tiles. The centre cell is already taken by the
    // hub.
    for (int x = -2; x <= 2; ++x)
        for (int z = -2; z <= 2; ++z) {
            if (x == 0 && z == 0) continue;
            MultiBlock* tile = b.Place(platform, T::WoodBlock, P(h.X + x, h.Y, h.Z + z));
            if (tile == nullptr) continue;
            // The comparison with 0 also works for negative sums: -1 % 2 is -1 in C++, which still
            // selects blue, so the checkerboard stays regular across the centre.
            LevelBuilder::Paint(*tile, (x + z) % 2 == 0 ? kWhite : kBlue);
            // Three tiles at the edge carry cups: the middle of one side and the two corners
            // opposite it.
            if ((x == 2 && z == 0) || (x == -2 && z == 2) || (x == -2 && z == -2)) rim.push_back(tile);
        }
    for (MultiBlock* tile : rim) {
        b.AddBearing(*tile, BlockSide::Up, kPurple);
        // Each cup hangs on its own bearing and so gets its own Root. The second cube is placed in
        // that Root and spins with the first.
        if (MultiBlock* cup = b.Hang(*tile, BlockSide::Up, T::Cube)) {
            LevelBuilder::Paint(*cup, kPurple);
            const Point c = LevelBuilder::CellOf(cup);
            if (MultiBlock* rimCup = b.Place(*cup->Root, T::Cube, P(c.X, c.Y + 1, c.Z)))
                LevelBuilder::Paint(*rimCup, kOrange);
        }
    }
    b.Link(LevelBuilder::PointOf(engine), LevelBuilder::PointOf(axle), "engine to the roundabout");
    if (GasEngine* e = engine->GetComponentInChildren<GasEngine>(true)) {
        e->SetMaxSpeed(2);
        e->CurrentSpeed = 2;
    }
}

// A beam on two posts with five lamps swinging in front of it on free bearings.
void BuildSwingingLamps(LevelBuilder& b, Root& ground) {
    for (int y = 0; y < 4; ++y) {
        b.Place(ground, T::WoodBlock, P(-30, y, 88));
        b.Place(ground, T::WoodBlock, P(-24, y, 88));
    }
    // The beam lies at y 4, on top of posts that fill y 0 to 3. Its seven blocks include the two
    // over the posts, which carry no lamp, and that leaves five.
    for (int x = -30; x <= -24; ++x) {
        MultiBlock* beam = b.Place(ground, T::WoodBlock, P(x, 4, 88));
        if (beam == nullptr || x == -30 || x == -24) continue;
        b.AddBearing(*beam, BlockSide::Back, kDark);
        // The lamp goes one cell below the holder in the same Root, so its weight hangs under the
        // bearing and it can swing.
        if (MultiBlock* holder = b.Hang(*beam, BlockSide::Back, T::WoodBlock)) {
            const Point c = LevelBuilder::CellOf(holder);
            if (MultiBlock* light = b.Place(*holder->Root, T::FlashLights, P(c.X, c.Y - 1, c.Z)))
                LevelBuilder::Paint(*light, kYellow);
        }
    }
}

// The car: a chassis with a driver seat, an engine on the four wheel bearings, and a controller that
// swings a small turret on the roof.
void BuildCar(LevelBuilder& b) {
    // The car has its own free Root, so the cells below count from the car's origin and not from
    // the ground's.
    Root* car = b.FreeRoot({-14.25f, 0.5f, 30.25f});
    std::vector<MultiBlock*> corners;
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 6; ++z) {
            MultiBlock* part = b.Place(*car, T::MetalBlock, P(x, 0, z));
            if (part == nullptr) continue;
            LevelBuilder::Paint(*part, kRed);
            // The four corner parts are kept for the wheels, which are hung after the body parts
            // have been placed.
            if ((x == 0 || x == 3) && (z == 0 || z == 5)) corners.push_back(part);
        }
    MultiBlock* seat = b.Place(*car, T::DriverSeat, P(1, 1, 2));
    MultiBlock* engine = b.Place(*car, T::Engine, P(2, 1, 4));
    MultiBlock* controller = b.Place(*car, T::Controller, P(2, 1, 1));
    MultiBlock* sw = b.Place(*car, T::Switch, P(1, 1, 4));
    for (int x = 0; x < 4; ++x) b.Place(*car, T::GlassBlock, P(x, 1, 5));
    if (!seat || !engine || !controller || !sw) return;
    LevelBuilder::Paint(*seat, kDark);
    b.Link(LevelBuilder::PointOf(seat), LevelBuilder::PointOf(engine), "seat to the engine");
    for (MultiBlock* corner : corners) {
        // Corners have x 0 or 3, so testing for 0 is enough to choose the outward side.
        const BlockSide side = LevelBuilder::CellOf(corner).X == 0 ? BlockSide::Left : BlockSide::Right;
        Bearing* axle = b.AddBearing(*corner, side, kDark);
        // The wheel pointer only tells whether hanging worked. The engine is linked to the
        // bearing, not to the wheel, and only when there is a wheel to turn.
        if (MultiBlock* wheel = b.Hang(*corner, side, T::Wheel)) {
            (void)wheel;
            b.Link(LevelBuilder::PointOf(engine), LevelBuilder::PointOf(axle), "engine to a wheel");
        }
    }
    // This block stands at y 1 in the cell beside the seat, and the turret turns on its upper
    // face.
    MultiBlock* roof = b.Place(*car, T::MetalBlock, P(2, 1, 2));
    if (!roof) return;
    Bearing* turret = b.AddBearing(*roof, BlockSide::Up, kDark);
    if (MultiBlock* gun = b.Hang(*roof, BlockSide::Up, T::MetalBlock)) {
        const Point g = LevelBuilder::CellOf(gun);
        b.Place(*gun->Root, T::Cannon, P(g.X, g.Y + 1, g.Z));
        b.Link(LevelBuilder::PointOf(controller), LevelBuilder::PointOf(turret), "controller to the turret");
        b.Link(LevelBuilder::PointOf(sw), LevelBuilder::PointOf(controller), "switch to the turret controller");
        if (Controller* c = controller->GetComponentInChildren<Controller>(true)) {
            // One bearing is linked to this controller, so it needs just task list 0. The swing
            // goes to both sides and returns to 0, where the loop starts again.
            const int32_t swing[] = {0, 45, -45, 0};
            if (!c->SetTasks(0, swing)) b.Fail("turret tasks refused");
            c->SetIsLooped(true);
            c->ApplySettings();
        }
    }
}

// Loose painted stacks beside the road, to knock over: `count` items in all.
void BuildLooseStacks(LevelBuilder& b, size_t count) {
    // The first four kinds repeat through the stack. The last two are kept for its top item: a
    // barrel on even stacks and a duck on odd ones.
    const T kinds[] = {T::WoodBlock, T::Cube, T::Cube, T::WoodBlock, T::Barrel, T::Duck};
    const int stacks = 7;
    for (int s = 0; s < stacks && count > 0; ++s) {
        Root* stack = b.FreeRoot({-24.25f + 2.5f * static_cast<float>(s), 0.0f, 36.25f});
        // Divides what is left by the stacks still to come, rounding up, so sizes differ by at
        // most one. With 45 items the seven stacks get 7, 7, 7, 6, 6, 6 and 6.
        const size_t here = (count + static_cast<size_t>(stacks - s) - 1) / static_cast<size_t>(stacks - s);
        for (size_t i = 0; i < here; ++i) {
            const T kind = i + 1 == here ? kinds[4 + s % 2] : kinds[i % 4];
            // Items fill rows two wide from the bottom up: item 5 goes to x 1, y 2, and item 6 to
            // x 0, y 3.
            MultiBlock* part = b.Place(*stack, kind, P(static_cast<int>(i % 2), static_cast<int>(i / 2), 0));
            if (part) LevelBuilder::Paint(*part, kRainbow[(static_cast<size_t>(s) + i) % 6]);
        }
        // Takes off the planned number even when a placement returned null. The recount in main
        // notices such a gap.
        count -= here;
    }
}

// Painted build-up on the ground: a rainbow wall and a stepped pyramid, until the ground holds
// kGroundItems.
void BuildPaintedGround(LevelBuilder& b, Root& ground) {
    const T kinds[] = {T::Cube, T::WoodBlock, T::StoneBlock, T::Cube};
    int i = 0;
    // The limit is read again before each block, so the wall stops at the exact count and a
    // refused placement does not use up an item. Adding 60 keeps the colour index positive: x -40
    // at y 0 gives 20 % 6 = 2.
    for (int y = 0; y < 5 && ground.GetMultiBlocks().size() < kGroundItems; ++y)
        for (int x = -40; x < -20 && ground.GetMultiBlocks().size() < kGroundItems; ++x, ++i)
            if (MultiBlock* part = b.Place(ground, kinds[i % 4], P(x, y, 94))) LevelBuilder::Paint(*part, kRainbow[(x + y + 60) % 6]);
    // Each level is one cell narrower on every side: 121 cells at the bottom, then 81, 49, 25, 9
    // and 1.
    for (int level = 0; ground.GetMultiBlocks().size() < kGroundItems; ++level) {
        const int half = 5 - level;
        // After the sixth level there is no room left, so the loop must end with an error instead
        // of running on without placing anything.
        if (half < 0) {
            b.Fail("the ground does not reach its item count");
            return;
        }
        for (int x = -half; x <= half && ground.GetMultiBlocks().size() < kGroundItems; ++x)
            for (int z = -half; z <= half && ground.GetMultiBlocks().size() < kGroundItems; ++z)
                if (MultiBlock* part = b.Place(ground, T::Cube, P(20 + x, level, 90 + z)))
                    LevelBuilder::Paint(*part, kRainbow[level % 6]);
    }
}

// Counts the items now on the given Roots. It reads the Roots themselves, so the result reflects
// placements that succeeded, not those that were planned.
size_t ItemsOn(const std::vector<Root*>& roots) {
    size_t n = 0;
    for (const Root* r : roots) n += r->GetMultiBlocks().size();
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string output =
        argc > 1 ? argv[1] : std::string(BRICKMOR_SOURCE_DIR) + "/saves/data/ExampleSave.json";
    ConnectionRules rules;
    StartModel(rules);
    WorldBuilder::Build(*WorldDescription::BuiltIn("BigWorld"));
    // The ground Root can be fetched only after the world has been built.
    Root* ground = SaveManager::Instance().GroundRoot.get();
    if (ground == nullptr) {
        std::fprintf(stderr, "example level: the world has no ground Root\n");
        return 1;
    }

    LevelBuilder b;
    // The ground takes the first number from the builder's sequence, before any part is placed.
    // Moving this line would change the identities in the written text.
    ground->GUID = b.NextGuid();
    BuildContraption(b, *ground);
    BuildWindmill(b, *ground);
    BuildCrane(b, *ground);
    BuildRoundabout(b, *ground);
    BuildSwingingLamps(b, *ground);
    BuildCar(b);
    // Must follow every other builder that uses the ground. It fills the ground up to its full
    // count, so anything placed there later would push it over.
    BuildPaintedGround(b, *ground);
    // The loose stacks come last because they absorb the remainder. With the other figures met
    // this is 256 + 104 = 360, which leaves 45. The comparison also keeps the unsigned subtraction
    // from wrapping.
    const size_t sofar = ground->GetMultiBlocks().size() + ItemsOn(b.Dynamic);
    if (sofar < kAllItems) BuildLooseStacks(b, kAllItems - sofar);

    // Bearings are held by the Root they were added to, so the ground and the dynamic Roots both
    // have to be counted.
    size_t bearings = ground->Bearings.size();
    for (const Root* r : b.Dynamic) bearings += r->Bearings.size();
    const size_t items = ground->GetMultiBlocks().size() + ItemsOn(b.Dynamic);
    std::printf("ground items %zu, dynamic roots %zu, items %zu, bearings %zu\n", ground->GetMultiBlocks().size(),
                b.Dynamic.size(), items, bearings);
    // The counts must match exactly, so a surplus stops the build just as a shortage does. They
    // are printed beforehand, which shows which one is off.
    if (ground->GetMultiBlocks().size() != kGroundItems || b.Dynamic.size() != kDynamicRoots || items != kAllItems ||
        bearings != kAllBearings)
        b.Fail("the level misses its figures");
    // Catches the count check as well as any Fail raised inside the builders, and leaves the
    // output file untouched.
    if (b.Failed) return 1;

    // Read the way the game saves a level: the ground, then every Root with a body.
    Engine::Step(0.02f);
    LevelSave save;
    save.Version = LevelSave::kVersion;
    save.MapName = "BigWorld";
    save.PlayerPosition = {-5.397392f, 0.0798565149f, 20.155f};
    save.PlayerRotation = Quaternion::Euler(0, 180, 0);
    save.QuickAccess = {-1, 0, 33, 38, -1, -1, -1, -1, -1, -1, 2, -1, -1, -1, -1};
    RootSave groundSave;
    // Both reads must succeed before the file is written, so a Root that cannot be read does not
    // lead to a partial level.
    if (!ReadRoot(*ground, true, groundSave) || !ReadDynamicRoots(b.Dynamic, save.DynamicRoots)) return 1;
    save.GroundRoot = std::move(groundSave);
    if (!WriteDataFile(output, SaveJson::Write(save))) return 1;
    StopModel();
    return 0;
}
