// A 1,000-cell car on 20 engine-driven wheels (four engines of five) with 4 steering bearings,
// driven from its seat with forward and left held: one frame of the car controller, the seat's
// steering and the engines' bearing step inside the physics step, against the same world where a
// plain loop writes the same drive targets and steering angles to the joints before the same
// physics step. Figures: microseconds per frame, and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "app/services/GameConstants.h"
#include "bench/BenchRatios.h"
#include "blocks/BlockDevices.h"
#include "blocks/connections/ConnectionRules.h"
#include "blocks/connections/ConnectionsManager.h"
#include "blocks/engines/GasEngine.h"
#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "core/components/DriverSeat.h"
#include "core/connections/Connection.h"
#include "core/templates/ItemTemplates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "player/driving/CarController.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kLength = 50, kWidth = 20;  // 1,000 cells in one layer
constexpr int kWheels = 20, kEngines = 4, kSteering = 4;

// Owns only `rules`; the other pointers refer to objects in the engine's scene and are of no use
// after Engine::Reset. Moving a Car leaves the rules object at its address, so the pointer given
// to SetInstance in Build still holds after the return.
struct Car {
    std::unique_ptr<ConnectionRules> rules;
    CarController* controller = nullptr;
    DriverSeat* seat = nullptr;
    std::vector<GasEngine*> engines;
    // What the plain loop writes: each driven joint with its axis, each steering joint with its axis.
    std::vector<std::pair<ConfigurableJoint*, Vector3>> driven, steered;
};

// Makes a child object whose Connection points back at the bearing through MainObject, which gives
// Connect an end point for an engine or the seat to be linked to.
Connection* BearingPoint(GameObject& bearingObject) {
    GameObject* go = GameObject::Create("Point", bearingObject.transform());
    auto* point = go->AddComponent<Connection>();
    point->Type = ItemType::Bearing;
    point->MainObject = &bearingObject;
    return point;
}

// A wheel Root held to the chassis by a joint about the bearing's side axis.
ConfigurableJoint* Joint(GameObject& wheel, Rigidbody& chassis, const Vector3& anchorWorld, bool aboutY) {
    auto* joint = wheel.AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(&chassis);
    // The wheel cannot shift against the chassis, and of the three turning axes one stays free: X
    // for the wheels, Y for the steering fins.
    for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion})
        (joint->*set)(ConfigurableJointMotion::Locked);
    joint->SetAngularXMotion(aboutY ? ConfigurableJointMotion::Locked : ConfigurableJointMotion::Free);
    joint->SetAngularYMotion(aboutY ? ConfigurableJointMotion::Free : ConfigurableJointMotion::Locked);
    joint->SetAngularZMotion(ConfigurableJointMotion::Locked);
    // The anchor is stored in the wheel's own space, so the wheel must already be in its place
    // when this function is called.
    joint->SetAnchor(wheel.transform()->InverseTransformPoint(anchorWorld));
    // Both drives are set, so the free axis has one whichever way `aboutY` went.
    joint->SetAngularXDrive(GameConstants::FreeBearingDrive);
    joint->SetAngularYZDrive(GameConstants::FreeBearingDrive);
    return joint;
}

Car Build() {
    // The library may call a benchmark function several times while it looks for an iteration
    // count, and each call builds its own car, so every build starts from an empty scene.
    Engine::Reset();
    Debug::SetStderrEnabled(false);
    // Matches the frame length passed to Engine::Step, so that a frame covers one physics step.
    Time::SetFixedDeltaTime(kStep);
    // The devices and templates are registered before the first Instantiate below asks for a
    // template path.
    BlockDevices::RegisterAll();
    ItemTemplates::RegisterAll();
    Car car;
    GameObject::Create("Connections")->AddComponent<ConnectionsManager>();
    car.rules = std::make_unique<ConnectionRules>();
    ConnectionRules::SetInstance(car.rules.get());

    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 high, so its top face lies at y = 0.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});

    GameObject* chassisObject = GameObject::Create("Chassis");
    // The wheels' centres share this height and their radius is 0.5, so they start 0.1 above the
    // ground and drop onto it in the settling steps at the end.
    chassisObject->transform()->SetPosition({0, 0.6f, 0});
    auto* chassisBody = chassisObject->AddComponent<Rigidbody>();
    chassisBody->SetMass(1000);
    Root* chassis = chassisObject->AddComponent<Root>();
    chassis->Rigidbody = chassisBody;
    GameObject* frame = GameObject::Create("Frame", chassisObject->transform());
    auto* item = frame->AddComponent<MultiBlock>();
    std::vector<Block*> cells;
    for (int x = 0; x < kWidth; ++x)
        for (int z = 0; z < kLength; ++z) {
            GameObject* cell = GameObject::Create("Cell", frame->transform());
            // Centres the grid on the chassis with cells touching: x runs from -4.75 to 4.75 and z
            // from -12.25 to 12.25, in steps of 0.5, the cell size.
            cell->transform()->SetLocalPosition({(x - kWidth / 2) * 0.5f + 0.25f, 0, (z - kLength / 2) * 0.5f + 0.25f});
            cell->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            Block* block = cell->AddComponent<Block>();
            block->Root = chassis;
            block->MultiBlock = item;
            item->Blocks.emplace_back(block);
            // Appended with z running fastest, so the cell at (x, z) has index x * kLength + z;
            // the wheels and steering bearings below rely on this.
            cells.push_back(block);
        }

    GameObject* seatItem = Instantiate(ItemTemplates::PathOf(ItemType::DriverSeat), chassisObject->transform());
    seatItem->transform()->SetLocalPosition({0, 0.5f, 0});
    car.seat = seatItem->GetComponentInChildren<DriverSeat>(true);
    Connection* seatPoint = seatItem->GetComponent<MultiBlock>()->Connection.get();

    std::vector<Connection*> enginePoints;
    for (int i = 0; i < kEngines; ++i) {
        GameObject* e = Instantiate(ItemTemplates::PathOf(ItemType::Engine), chassisObject->transform());
        e->transform()->SetLocalPosition({1.0f + i, 0.5f, 0});
        car.engines.push_back(e->GetComponentInChildren<GasEngine>(true));
        // The same top speed as the cap in the plain loop, so both versions drive towards 10.
        car.engines.back()->SetMaxSpeed(10);
        enginePoints.push_back(e->GetComponent<MultiBlock>()->Connection.get());
        // Links the engine to the seat; the wheels are linked to the engine later, not to the
        // seat.
        car.rules->Connect(*seatPoint, *enginePoints.back());
    }

    // Wheels on the outer faces of the two long sides, ten a side.
    for (int w = 0; w < kWheels; ++w) {
        const bool left = w % 2 == 0;
        // Even numbers go left and odd ones right, five cells apart: wheels 0 and 1 sit at z = 2,
        // wheels 18 and 19 at z = 47.
        const int z = (w / 2) * (kLength / (kWheels / 2)) + 2;
        // The left side is column 0 and the right side column 19: wheel 0 takes cell 2, wheel 19
        // takes cell 19 * 50 + 47 = 997.
        Block* block = cells[static_cast<size_t>((left ? 0 : kWidth - 1) * kLength + z)];
        const BlockSide side = left ? BlockSide::Left : BlockSide::Right;
        const float out = left ? -1.0f : 1.0f;
        GameObject* bearingObject = GameObject::Create("Bearing");
        auto* bearing = bearingObject->AddComponent<Bearing>();
        bearing->RootObject = bearingObject;
        // A cell reaches 0.25 from its centre, so the bearing sits just outside its face and the
        // wheel, at 0.55, further out.
        bearingObject->transform()->SetPosition(block->transform()->position() + Vector3(0.3f * out, 0, 0));
        block->SetBearing(bearingObject);
        GameObject* wheel = GameObject::Create("Wheel");
        wheel->transform()->SetPosition(block->transform()->position() + Vector3(0.55f * out, 0, 0));
        wheel->AddComponent<SphereCollider>()->SetRadius(0.5f);
        wheel->AddComponent<Rigidbody>()->SetMass(10);
        wheel->AddComponent<Root>();
        // Made after both objects are placed, since the joint's anchor is worked out from their
        // positions.
        ConfigurableJoint* joint = Joint(*wheel, *chassisBody, bearingObject->transform()->position(), false);
        block->SetJointBySide(side, joint);
        // Each engine gets five wheels, all on one side: engine 0 drives wheels 0, 4, 8, 12 and
        // 16, which are on the left.
        car.rules->Connect(*enginePoints[static_cast<size_t>(w % kEngines)], *BearingPoint(*bearingObject));
        // The side's direction times its multiplier is kept, so the plain loop needs only to scale
        // it by the speed.
        car.driven.emplace_back(joint, Block::GetSideDirection(side) * static_cast<float>(block->GetMultiplierBySide(side)));
    }
    // Steering bearings on the top face of four cells, each turning a small fin.
    for (int s = 0; s < kSteering; ++s) {
        // Picks columns 4, 8, 12 and 16 at z = 47, the third row from the end: cells 247, 447, 647
        // and 847.
        Block* block = cells[static_cast<size_t>((4 + 4 * s) * kLength + kLength - 3)];
        GameObject* bearingObject = GameObject::Create("SteeringBearing");
        auto* bearing = bearingObject->AddComponent<Bearing>();
        bearing->RootObject = bearingObject;
        bearingObject->transform()->SetPosition(block->transform()->position() + Vector3(0, 0.3f, 0));
        block->SetBearing(bearingObject);
        GameObject* fin = GameObject::Create("Fin");
        fin->transform()->SetPosition(block->transform()->position() + Vector3(0, 0.6f, 0));
        fin->AddComponent<BoxCollider>()->SetSize({0.2f, 0.4f, 0.8f});
        fin->AddComponent<Rigidbody>()->SetMass(1);
        fin->AddComponent<Root>();
        // Anchored at the cell's centre and free about Y, unlike the wheels, which turn about X at
        // their bearing.
        ConfigurableJoint* joint = Joint(*fin, *chassisBody, block->transform()->position(), true);
        block->SetJointBySide(BlockSide::Up, joint);
        // Linked straight to the seat rather than to an engine; the benchmark checks that the seat
        // then holds four bearings.
        car.rules->Connect(*seatPoint, *BearingPoint(*bearingObject));
        car.steered.emplace_back(joint, Block::GetSideDirection(BlockSide::Up) *
                                            static_cast<float>(block->GetMultiplierBySide(BlockSide::Up)));
    }

    car.controller = GameObject::Create("CarController")->AddComponent<CarController>();
    car.controller->SetEnabled(false);  // the bench drives it with fixed inputs
    // Comes after all the links are made, so the seat it receives is already wired to its engines
    // and bearings.
    car.controller->Init(*car.seat);
    for (int i = 0; i < 10; ++i) Engine::Step(kStep);  // settled on its wheels
    return car;
}

void Finish(benchmark::State& state) {
    // An inverted rate is time per iteration, and an iteration is one frame. The value is in
    // seconds: 2,000 frames in 0.5 s give 0.00025, which is 250 microseconds.
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The instance pointer is cleared while the Car still owns the rules; they are destroyed when
    // the benchmark function returns.
    ConnectionRules::SetInstance(nullptr);
    BlockDevices::UnregisterAll();
    Engine::Reset();
}

void BM_CarControllerSeatAndPhysics(benchmark::State& state) {
    Car car = Build();
    // A car with links missing would do less work per frame and look faster than it is, so the run
    // is skipped instead.
    if (car.controller->Engines.size() != kEngines || car.seat->Bearings.size() != kSteering)
        state.SkipWithError("the car is not wired as built");
    for (auto _ : state) {
        car.controller->Drive(true, false, true, false, kStep);
        Engine::Step(kStep);  // the seat's steering and the engines' bearings run in its physics step
    }
    Finish(state);
}
BENCHMARK(BM_CarControllerSeatAndPhysics)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopAndPhysics(benchmark::State& state) {
    Car car = Build();
    // The seat and engines are switched off so that the loop below takes over writing the joints'
    // targets. The scene is otherwise the same, which keeps the physics cost comparable.
    car.seat->SetEnabled(false);
    for (GasEngine* e : car.engines) e->SetEnabled(false);
    float speed = 0;
    for (auto _ : state) {
        // Speeds up by 8 * 0.02 = 0.16 a frame: 9.92 after 62 frames, then held at 10 from the
        // 63rd.
        speed = std::min(speed + 8.0f * kStep, 10.0f);
        for (auto& [joint, axis] : car.driven) joint->SetTargetAngularVelocity(axis * speed);
        // The angle stays at 30 degrees, but it is written every frame so that the cost of the
        // write is part of the measurement.
        for (auto& [joint, axis] : car.steered) joint->SetTargetRotation(Quaternion::AngleAxis(30, axis));
        Engine::Step(kStep);
    }
    Finish(state);
}
BENCHMARK(BM_PlainLoopAndPhysics)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("Driving from the seat over the same joint writes by a plain loop (1 = as fast):\n");
    // Real time is compared, and both figures include the physics step, so the ratio shows the
    // extra cost of a whole frame rather than that of the controller alone.
    reporter.PrintRatio("car controller + seat steering + physics vs plain loop + physics",
                        "BM_CarControllerSeatAndPhysics", "BM_PlainLoopAndPhysics", false);
    return 0;
}
