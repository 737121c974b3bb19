// Our physics layer against raw Bullet with the same shapes, constraints and solver settings, in
// one binary. Each case warms up for the same number of steps, then times the same fixed window,
// so both sides simulate the same stretch of the scene.
//
// What a step does on each side (the work the game needs from it):
// - raw: stepSimulation, then each awake body's pose read back at its origin (the centre-of-mass
//   offset taken off where there is one) as position and rotation, as a game would copy it out.
//   Where bodies listen to contacts ("Listened" cases) it also gathers the touching pairs of every
//   manifold, compares them with the last step's (enter, stay, exit; no stay for a sleeping pair)
//   and hands each listening side its contact points (point, normal, separation, impulse).
// - ours: Physics step: sync (transforms moved by code; none here), drives, stepSimulation, poses
//   of awake bodies written to their transforms, contact pairs gathered only where a component
//   receives the hooks and delivered to it as a Collision.
#include <benchmark/benchmark.h>

#include "bench/BenchRatios.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmSteps = 100;
constexpr int kTimedSteps = 500;
constexpr int kWheels = 20;
constexpr float kWheelRadius = 0.6f;
// Bullet multiplies the two frictions; our layer averages its materials' 0.6 and 0.6.
const float kFriction = std::sqrt(0.6f);

// Time per step, and how many bodies were still awake at the end: equal counts on both sides show
// they simulated the same thing.
void Report(benchmark::State& state, int awake) {
    state.counters["us_per_step"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
    state.counters["awake_at_end"] = awake;
}

int AwakeCount(const btDiscreteDynamicsWorld& world) {
    int n = 0;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = world.getCollisionObjectArray()[i];
        if (btRigidBody::upcast(o) && !o->isStaticOrKinematicObject() && o->getActivationState() != ISLAND_SLEEPING) ++n;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------
// Raw Bullet, set up the way our layer sets it up.

// Raw contact reporting as a game on bare Bullet would do it: collision objects carry an id in
// their user index (0 = the ground, which does not listen; bodies from 1, which do).
struct RawContactListener {
    struct Point {
        btVector3 point, normal;
        float separation, impulse;
    };
    virtual ~RawContactListener() = default;
    virtual void OnContact(int phase, int self, int other, const std::vector<Point>& points) = 0;
};

struct CountingListener final : RawContactListener {
    long heard = 0;
    void OnContact(int phase, int, int, const std::vector<Point>& points) override {
        heard += phase + static_cast<long>(points.size());
    }
};

class RawContacts {
public:
    explicit RawContacts(RawContactListener& l) : listener_(l) {}

    void Update(btCollisionDispatcher& dispatcher) {
        raw_.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int a = m->getBody0()->getUserIndex(), b = m->getBody1()->getUserIndex();
            if (a == 0 && b == 0) continue;  // nobody listens
            const bool awake = m->getBody0()->isActive() || m->getBody1()->isActive();
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() > 0.01f) continue;
                const std::uint64_t key = a < b ? (std::uint64_t(a) << 32) | std::uint32_t(b)
                                                : (std::uint64_t(b) << 32) | std::uint32_t(a);
                raw_.push_back({key, std::uint32_t(raw_.size()), a,
                                {(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f, pt.m_normalWorldOnB,
                                 float(pt.getDistance()), float(pt.getAppliedImpulse())},
                                awake});
            }
        }
        std::sort(raw_.begin(), raw_.end(),
                  [](const Raw& x, const Raw& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
        keys_.clear();
        ranges_.clear();
        for (size_t i = 0; i < raw_.size(); ++i) {
            if (i == 0 || raw_[i].key != raw_[i - 1].key) {
                keys_.push_back(raw_[i].key);
                ranges_.push_back(std::uint32_t(i));
            }
        }
        ranges_.push_back(std::uint32_t(raw_.size()));
        // Merge with the last step's pairs: only now = enter, both = stay, only before = exit.
        size_t i = 0, j = 0;
        while (i < keys_.size() || j < previous_.size()) {
            if (j == previous_.size() || (i < keys_.size() && keys_[i] < previous_[j])) {
                Deliver(0, keys_[i], i);
                ++i;
            } else if (i == keys_.size() || previous_[j] < keys_[i]) {
                Deliver(2, previous_[j], ~size_t(0));
                ++j;
            } else {
                Deliver(1, keys_[i], i);
                ++i;
                ++j;
            }
        }
        previous_.swap(keys_);
    }

private:
    struct Raw {
        std::uint64_t key;
        std::uint32_t order;
        int first;  // id of the manifold's first object
        RawContactListener::Point point;
        bool awake;
    };

    void Deliver(int phase, std::uint64_t key, size_t current) {
        const int lo = int(key >> 32), hi = int(key & 0xffffffffu);
        const Raw* begin = nullptr;
        const Raw* end = nullptr;
        if (current != ~size_t(0)) {
            begin = raw_.data() + ranges_[current];
            end = raw_.data() + ranges_[current + 1];
            if (phase == 1 && std::none_of(begin, end, [](const Raw& r) { return r.awake; })) return;
        }
        for (const int self : {lo, hi}) {
            if (self == 0) continue;
            points_.clear();
            for (const Raw* r = begin; r != end; ++r) {
                RawContactListener::Point p = r->point;
                if (r->first != self) p.normal = -p.normal;
                points_.push_back(p);
            }
            listener_.OnContact(phase, self, self == lo ? hi : lo, points_);
        }
    }

    RawContactListener& listener_;
    std::vector<Raw> raw_;
    std::vector<std::uint64_t> keys_, previous_;
    std::vector<std::uint32_t> ranges_;
    std::vector<RawContactListener::Point> points_;
};

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    // Per body: the centre-of-mass frame in the origin's frame, inverted (identity for most).
    std::vector<btTransform> originFromMass;
    std::vector<bool> massOffset;
    struct Pose {
        btVector3 position;
        btQuaternion rotation;
    };
    std::vector<Pose> poses;
    std::unique_ptr<RawContacts> contacts;  // set when bodies listen to contacts

    RawWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
    }
    ~RawWorld() {
        for (auto& c : constraints) world.removeConstraint(c.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }
    void Ground() {
        auto* box = new btBoxShape(btVector3(1000, 0.5f, 1000));
        shapes.emplace_back(box);
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(box);
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        obj->setFriction(kFriction);
        obj->setUserIndex(0);
        world.addCollisionObject(obj.get());
        obj->forceActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(obj));
    }
    btRigidBody* Body(btCollisionShape* shape, float mass, const btVector3& at) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
        auto body = std::make_unique<btRigidBody>(ci);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body->setSleepingThresholds(0.1f, 0.1f);
        body->setDamping(0, 1 - std::pow(1 - 0.05f * kStep, 1 / kStep));  // angular drag 0.05
        body->setFriction(kFriction);
        body->setUserIndex(int(bodies.size()) + 1);
        world.addRigidBody(body.get());
        Add(std::move(body));
        return bodies.back().get();
    }
    void Add(std::unique_ptr<btRigidBody> body, const btTransform& massInOrigin = btTransform::getIdentity()) {
        bodies.push_back(std::move(body));
        originFromMass.push_back(massInOrigin.inverse());
        massOffset.push_back(!(massInOrigin.getOrigin().isZero() && massInOrigin.getRotation() == btQuaternion::getIdentity()));
        poses.resize(bodies.size());
    }
    // One fixed step and the read-back of what moved.
    void Step() {
        world.stepSimulation(kStep, 0, kStep);
        if (contacts) contacts->Update(dispatcher);
        for (size_t i = 0; i < bodies.size(); ++i) {
            const btRigidBody& b = *bodies[i];
            if (b.getActivationState() == ISLAND_SLEEPING) continue;
            const btTransform origin = massOffset[i] ? b.getWorldTransform() * originFromMass[i] : b.getWorldTransform();
            poses[i] = {origin.getOrigin(), origin.getRotation()};
        }
        benchmark::DoNotOptimize(poses.data());
    }
};

// ---------------------------------------------------------------------------------------------
// Case 1: a machine of 1000 cells in one compound on 20 engine-driven wheels.

void RawMachine(benchmark::State& state) {
    RawWorld w;
    w.Ground();
    auto* cell = new btBoxShape(btVector3(0.25f, 0.25f, 0.25f));
    w.shapes.emplace_back(cell);
    auto* compound = new btCompoundShape(true, 1000);
    w.shapes.emplace_back(compound);
    // Cells centred on the body's centre of mass, as our layer builds them.
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            for (int z = 0; z < 10; ++z)
                compound->addChildShape(
                    btTransform(btQuaternion::getIdentity(), btVector3(x * 0.5f - 2.25f, y * 0.5f - 2.25f, z * 0.5f - 2.25f)),
                    cell);
    // Uniform cube: the same inertia our mass model gives.
    btRigidBody::btRigidBodyConstructionInfo ci(1000, nullptr, compound, btVector3(1, 1, 1) * (1000 * 50 / 12.0f));
    auto machineBody = std::make_unique<btRigidBody>(ci);
    btRigidBody* machine = machineBody.get();
    machine->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(2.5f, 2.5f + 0.6f, 2.5f)));
    machine->setSleepingThresholds(0.1f, 0.1f);
    machine->setDamping(0, 1 - std::pow(1 - 0.05f * kStep, 1 / kStep));
    machine->setFriction(kFriction);
    w.world.addRigidBody(machine);
    // The game's origin is the machine's corner cell; its centre of mass sits 2.5 m in on each axis.
    w.Add(std::move(machineBody), btTransform(btQuaternion::getIdentity(), btVector3(2.5f, 2.5f, 2.5f)));
    auto* wheelShape = new btSphereShape(kWheelRadius);
    w.shapes.emplace_back(wheelShape);
    for (int i = 0; i < kWheels; ++i) {
        const float side = i % 2 ? 5.0f + kWheelRadius : -kWheelRadius;
        const float z = 0.25f + (i / 2) * 0.5f;
        btRigidBody* wheel = w.Body(wheelShape, 10, btVector3(side, kWheelRadius, z));
        const btTransform frameWheel = btTransform::getIdentity();
        const btTransform frameMachine(btQuaternion::getIdentity(),
                                       btVector3(side, kWheelRadius, z) - machine->getWorldTransform().getOrigin());
        auto* j = new btGeneric6DofSpring2Constraint(*machine, *wheel, frameMachine, frameWheel, RO_YXZ);
        j->setOverrideNumSolverIterations(20);
        for (int a = 0; a < 6; ++a) j->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, a);
        for (int a = 0; a < 6; ++a) j->setLimit(a, 0, 0);
        j->setLimit(3, 1, -1);  // free about X: the wheel's axle
        auto* motor = j->getRotationalLimitMotor(0);
        motor->m_enableMotor = true;
        motor->m_targetVelocity = -2.0f;
        motor->m_maxMotorForce = 50000;
        w.world.addConstraint(j, true);
        w.constraints.emplace_back(j);
    }
    for (int i = 0; i < kWarmSteps; ++i) w.Step();
    benchratios::Counted counted(state, "RawMachine");
    for (auto _ : state) w.Step();
    counted.Done();
    Report(state, AwakeCount(w.world));
}

void OurMachine(benchmark::State& state) {
    Engine::Reset();
    Time::SetFixedDeltaTime(kStep);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({0, 0.6f, 0});
    Rigidbody* machine = root->AddComponent<Rigidbody>();
    machine->SetMass(1000);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            for (int z = 0; z < 10; ++z) {
                GameObject* item = GameObject::Create("Item", root->transform());
                item->transform()->SetLocalPosition({x * 0.5f + 0.25f, y * 0.5f + 0.25f, z * 0.5f + 0.25f});
                item->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            }
    for (int i = 0; i < kWheels; ++i) {
        const float side = i % 2 ? 5.0f + kWheelRadius : -kWheelRadius;
        const float z = 0.25f + (i / 2) * 0.5f;
        GameObject* wheel = GameObject::Create("Wheel");
        wheel->transform()->SetPosition({side, kWheelRadius, z});
        wheel->AddComponent<SphereCollider>()->SetRadius(kWheelRadius);
        wheel->AddComponent<Rigidbody>()->SetMass(10);
        auto* j = wheel->AddComponent<ConfigurableJoint>();
        j->SetConnectedBody(machine);
        j->SetXMotion(ConfigurableJointMotion::Locked);
        j->SetYMotion(ConfigurableJointMotion::Locked);
        j->SetZMotion(ConfigurableJointMotion::Locked);
        j->SetAngularYMotion(ConfigurableJointMotion::Locked);
        j->SetAngularZMotion(ConfigurableJointMotion::Locked);
        j->SetAngularXMotion(ConfigurableJointMotion::Free);
        j->SetAngularXDrive({0, 50000, 50000});
        j->SetAngularYZDrive({0, 50000, 50000});
        j->SetTargetAngularVelocity({2, 0, 0});
    }
    auto& world = detail::PhysicsWorld::Get();
    for (int i = 0; i < kWarmSteps; ++i) world.Step(kStep);
    benchratios::Counted counted(state, "OurMachine");
    for (auto _ : state) world.Step(kStep);
    counted.Done();
    Report(state, AwakeCount(detail::PhysicsWorld::Get().bullet()));
    Engine::Reset();
}

// ---------------------------------------------------------------------------------------------
// Case 2: 2000 loose boxes dropped tilted in one layer, tumbling and settling on the ground.
// (One layer: stacks topple chaotically, so two runs of them would not do the same work.)

Vector3 LooseBoxPosition(int i) { return {(i % 45) * 0.8f, 1.0f, (i / 45) * 0.8f}; }
const Quaternion kTilt = Quaternion::AngleAxis(25, Vector3(1, 0, 0.5f).normalized());

void RawLooseBoxesCase(benchmark::State& state, bool listened) {
    RawWorld w;
    CountingListener listener;
    if (listened) w.contacts = std::make_unique<RawContacts>(listener);
    w.Ground();
    auto* box = new btBoxShape(btVector3(0.25f, 0.25f, 0.25f));
    w.shapes.emplace_back(box);
    for (int i = 0; i < 2000; ++i) {
        const Vector3 p = LooseBoxPosition(i);
        w.Body(box, 1, btVector3(p.x, p.y, p.z))
            ->setWorldTransform(btTransform(btQuaternion(kTilt.x, kTilt.y, kTilt.z, kTilt.w), btVector3(p.x, p.y, p.z)));
    }
    benchratios::Counted counted(state, listened ? "RawLooseBoxesListened" : "RawLooseBoxes");
    for (auto _ : state) w.Step();
    counted.Done();
    Report(state, AwakeCount(w.world));
    benchmark::DoNotOptimize(listener.heard);
}

// Hears every collision hook of its box.
class ContactCounter final : public Component {
public:
    long heard = 0;
    void OnCollisionEnter(const Collision& c) override { heard += c.contactCount(); }
    void OnCollisionStay(const Collision& c) override { heard += 1 + c.contactCount(); }
    void OnCollisionExit(const Collision& c) override { heard += 2 + c.contactCount(); }
};

void OurLooseBoxesCase(benchmark::State& state, bool listened) {
    Engine::Reset();
    Time::SetFixedDeltaTime(kStep);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
    for (int i = 0; i < 2000; ++i) {
        GameObject* g = GameObject::Create("Box");
        g->transform()->SetPositionAndRotation(LooseBoxPosition(i), kTilt);
        g->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        g->AddComponent<Rigidbody>()->SetMaxAngularVelocity(1e6f);  // raw Bullet has no cap
        if (listened) g->AddComponent<ContactCounter>();
    }
    auto& world = detail::PhysicsWorld::Get();
    benchratios::Counted counted(state, listened ? "OurLooseBoxesListened" : "OurLooseBoxes");
    for (auto _ : state) world.Step(kStep);
    counted.Done();
    Report(state, AwakeCount(detail::PhysicsWorld::Get().bullet()));
    Engine::Reset();
}

void RawLooseBoxes(benchmark::State& state) { RawLooseBoxesCase(state, false); }
void OurLooseBoxes(benchmark::State& state) { OurLooseBoxesCase(state, false); }
// Every box listens to its contacts.
void RawLooseBoxesListened(benchmark::State& state) { RawLooseBoxesCase(state, true); }
void OurLooseBoxesListened(benchmark::State& state) { OurLooseBoxesCase(state, true); }

}  // namespace

BENCHMARK(RawMachine)->Iterations(kTimedSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurMachine)->Iterations(kTimedSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawLooseBoxes)->Iterations(kTimedSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurLooseBoxes)->Iterations(kTimedSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawLooseBoxesListened)->Iterations(kTimedSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurLooseBoxesListened)->Iterations(kTimedSteps)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("Our step time over raw Bullet's on the same scene (1 = as fast):\n");
    reporter.PrintRatio("Machine of jointed Roots", "OurMachine", "RawMachine", true);
    reporter.PrintRatio("2,000 loose boxes", "OurLooseBoxes", "RawLooseBoxes", true);
    reporter.PrintRatio("2,000 loose boxes, every box hearing its contacts", "OurLooseBoxesListened",
                        "RawLooseBoxesListened", true);
    return 0;
}
