/*
 * Checks GravityTool, which lifts a whole machine of hinged Roots, holds it kinematic, moves and
 * turns it, and drops or deletes it. The fixture builds small machines in front of an eye at the
 * origin, then drives the tool through Use, direct calls or bus events. Lifting starts from one
 * body and follows the bearing joints to the others, so the joints and the lists that record them
 * have to agree. A held body follows its TransformHack, which exists after a first engine step, so
 * machines are stepped before they are lifted.
 */
#include <gtest/gtest.h>

#include "../model/ModelFixture.h"
#include "core/ConnectedBodiesCollector.h"
#include "core/EventBus.h"
#include "core/components/DriverSeat.h"
#include "core/components/TransformHack.h"
#include "core/events/LiftedObjectsArgs.h"
#include "core/events/PositionEventArgs.h"
#include "core/events/RigidbodyEventArgs.h"
#include "core/events/StringEventArgs.h"
#include "core/tools/GravityTool.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/Time.h"

namespace {

constexpr float kDt = 0.02f;

// Owns the tool and records lift, release and delete events by name, in order, along with the
// error messages shown to the player.
class GravityToolTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The eye keeps its default pose, at the origin and facing +z, so whatever stands at x =
        // 0, y = 0, z = 3 is what a tap hits.
        eye_ = GameObject::Create("eye")->transform();
        pivot_ = GameObject::Create("CenterOfMassOfStoppedObjects")->transform();
        panel_ = GameObject::Create("GravityToolGUI");
        open_ = GameObject::Create("GravityToolOpenButton");
        tool_ = std::make_unique<GravityTool>();
        tool_->ViewTransform = eye_;
        tool_->CenterOfMassOfStoppedObjects = pivot_;
        tool_->GuiPanel = panel_;
        tool_->GravityToolOpenButton = open_;
        for (const char* name : {"LocalPlayerLiftedObject", "LocalPlayerReleasedObject", "DeleteLiftedObjectSend"})
            subs_.push_back(EventBus::AddListener(name, [this, name](const EventArgs& e) {
                // A name is recorded if the event carries LiftedObjectsArgs, so an event sent with
                // the wrong argument type shows up as missing.
                if (e.As<LiftedObjectsArgs>()) events_.push_back(name);
            }));
        subs_.push_back(EventBus::AddListener("NewErrorMessage", [this](const EventArgs& e) {
            if (auto* s = e.As<StringEventArgs>()) errors_.push_back(s->Text);
        }));
    }
    void TearDown() override {
        // Listeners go first and the tool second, while the scene objects it points to still
        // exist; the base class then clears the scene.
        subs_.clear();
        tool_.reset();
        ModelFixture::TearDown();
    }
    // A dynamic Root at `at` with one item of `cells` cells, its collider on the item.
    Root* Body(Vector3 at, int cells = 1, float mass = 1) {
        Root* root = MakeRoot();
        root->transform()->SetPosition(at);
        std::vector<Point> points;
        // Cells run along +x from the Root's origin: `cells` = 3 gives (0,0,0), (1,0,0) and
        // (2,0,0).
        for (int i = 0; i < cells; ++i) points.push_back({i, 0, 0});
        MultiBlock* item = MakeItem(root, {0, 0, 0}, points);
        item->gameObject()->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        // The blocks are entered in the matrix directly instead of through Put. The number of
        // cells matters because separation compares pieces by size.
        for (const Point& p : points) root->Matrix.Add(p, item->Blocks[size_t(p.X)].get());
        root->Rigidbody->SetMass(mass);
        // Without gravity a body that is not held stays where it was set, so heights and positions
        // can be compared exactly.
        root->Rigidbody->SetUseGravity(false);
        return root;
    }
    // `wheel` hangs on `on` by a bearing joint.
    ConfigurableJoint* Hinge(Root* wheel, Root* on) {
        // The joint belongs to the wheel, and a null `on` leaves it without a connected body,
        // which hinges the wheel to the world.
        auto* joint = wheel->gameObject()->AddComponent<ConfigurableJoint>();
        joint->SetConnectedBody(on ? on->Rigidbody.get() : nullptr);
        // The carrier lists the joint as well, so the link can be followed from both ends; entries
        // stay in the order of the calls.
        if (on) on->BearingJoints.emplace_back(joint);
        return joint;
    }
    // The machine in front of the eye: the tapped body at z = 3 and two wheels.
    Root* Car(Root** left = nullptr, Root** right = nullptr) {
        // A cell's centre is 0.25 from its corner, so the first of the three cells is centred at
        // (0, 0, 3), right in the eye's line.
        Root* body = Body({-0.25f, -0.25f, 2.75f}, 3);
        Root* l = Body({-2, 0, 3});
        Root* r = Body({2, 0, 3});
        // The left wheel is hinged first, so its joint is the first entry in the body's
        // BearingJoints.
        Hinge(l, body);
        Hinge(r, body);
        if (left) *left = l;
        if (right) *right = r;
        Engine::Step(kDt);  // Roots start: their TransformHacks exist
        return body;
    }
    // A machine of three one-cell items in a row in front of the eye, each put into its grid with its
    // own collider, and an EventBus for the deletion routines; `items` gets those put.
    Root* RowOfThree(std::vector<MultiBlock*>& items) {
        // Item deletion runs as a coroutine on EventBus::Instance(), so a scene that deletes items
        // needs this component.
        GameObject::Create("EventBus")->AddComponent<EventBus>();
        Root* car = MakeRoot();
        // The three cells are centred at x = -0.5, 0 and 0.5, which puts the middle item in front
        // of the eye.
        car->transform()->SetPosition({-0.75f, -0.25f, 2.75f});
        for (int x = 0; x < 3; ++x) {
            MultiBlock* item = MakeItem(car, {x, 0, 0});
            item->gameObject()->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            const bool put = car->Put(*item, false);
            // An ASSERT cannot be used in a function that returns a value, so a refused item is
            // left out and the callers assert that there are three.
            EXPECT_TRUE(put);
            if (put) items.push_back(item);
        }
        car->Rigidbody->SetUseGravity(false);
        return car;
    }
    void Frames(float seconds) {
        // The small margin absorbs float error in the sum of steps: one second must give 50
        // frames, not 51. The engine steps before the tool ticks, so what Tick moves reaches the
        // bodies in the next step.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) {
            Engine::Step(kDt);
            tool_->Tick();
        }
    }

    Transform* eye_ = nullptr;
    Transform* pivot_ = nullptr;
    GameObject* panel_ = nullptr;
    GameObject* open_ = nullptr;
    std::unique_ptr<GravityTool> tool_;
    std::vector<Subscription> subs_;
    std::vector<std::string> events_;
    std::vector<std::string> errors_;
};

TEST_F(GravityToolTest, TapLiftsTheWholeCarTappedBodyFirstAndItRises) {
    Root* left = nullptr;
    Root* right = nullptr;
    Root* car = Car(&left, &right);
    EXPECT_EQ(GravityTool::Instance(), tool_.get());
    tool_->Enter("");
    EXPECT_TRUE(open_->activeSelf());
    const float startY = car->transform()->position().y;
    tool_->Use();
    ASSERT_EQ(tool_->LiftedBodies.size(), 3u);
    // The tapped body comes first in the list, ahead of the wheels found through its joints.
    EXPECT_EQ(tool_->LiftedBodies[0].first.get(), car->Rigidbody.get());
    for (Root* r : {car, left, right}) {
        EXPECT_TRUE(tool_->IsLifted(r->Rigidbody.get()));
        EXPECT_TRUE(r->Rigidbody->isKinematic());
        EXPECT_TRUE(r->TransformHack->IsKinematic());
    }
    EXPECT_EQ(events_, (std::vector<std::string>{"LocalPlayerLiftedObject"}));
    const float pivotY = pivot_->position().y;
    EXPECT_TRUE(panel_->activeSelf());
    EXPECT_FALSE(open_->activeSelf());

    // Turning waits for the rise; moving never does.
    const Quaternion before = car->TransformHack->transform()->rotation();
    // The lift has just begun and no frame has run, so this turn must be dropped; the same call is
    // made again after the rise.
    tool_->ApplyForce(Vector3::up, 30);
    EXPECT_TRUE(car->TransformHack->transform()->rotation() == before);

    Frames(1.0f);
    Frames(0.5f);  // the rise has ended
    // One more step, because the last Tick moved the TransformHack after the engine had already
    // stepped.
    Engine::Step(kDt);
    // The rise is one unit, and the pivot climbs by the same amount, so it stays in the same place
    // relative to the machine.
    EXPECT_NEAR(car->transform()->position().y - startY, 1.0f, 0.05f) << "the body follows its TransformHack";
    EXPECT_NEAR(pivot_->position().y - pivotY, 1.0f, 0.05f);
    tool_->ApplyForce(Vector3::up, 30);
    EXPECT_FALSE(car->TransformHack->transform()->rotation() == before);
    const float x = car->TransformHack->transform()->position().x;
    tool_->MoveLifted({1, 0, 0});
    EXPECT_NEAR(car->TransformHack->transform()->position().x, x + 1, 1e-4f);

    // Use is a toggle: with something held it releases everything and gives the bodies back to
    // physics.
    tool_->Use();  // drop
    EXPECT_TRUE(tool_->LiftedBodies.empty());
    EXPECT_FALSE(car->Rigidbody->isKinematic());
    EXPECT_FALSE(car->TransformHack->IsKinematic());
    EXPECT_EQ(events_.back(), "LocalPlayerReleasedObject");
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_TRUE(open_->activeSelf());
}

TEST_F(GravityToolTest, PivotIsTheMassCentre) {
    Root* light = Body({0, 0, 10}, 1, 1);
    Root* heavy = Body({4, 0, 10}, 1, 3);
    Engine::Step(kDt);
    const float lightCom = light->Rigidbody->worldCenterOfMass().x;
    const float heavyCom = heavy->Rigidbody->worldCenterOfMass().x;
    // TrackRigidbody adds one body without a tap or a search through joints, so two loose bodies
    // can be held together.
    tool_->TrackRigidbody(*light->Rigidbody);
    tool_->TrackRigidbody(*heavy->Rigidbody);
    tool_->CenterPivot();
    // Weighted by mass: with 1 at x = 0 and 3 at x = 4 the pivot lies at 12 / 4 = 3 from the light
    // body's centre, not halfway.
    EXPECT_NEAR(pivot_->position().x, (lightCom + 3 * heavyCom) / 4, 1e-4f);
    EXPECT_NEAR(heavyCom - lightCom, 4.0f, 1e-4f);
    tool_->LiftedBodies.clear();
    tool_->CenterPivot();
    // With nothing held the pivot goes to the origin, so no division by a total mass of zero may
    // reach it.
    EXPECT_EQ(pivot_->position(), Vector3::zero);
}

TEST_F(GravityToolTest, HandedOverMachineHangsWithoutRiseOrAnnouncement) {
    Root* car = Car();
    tool_->Enter("");
    RigidbodyEventArgs args;
    args.Rigidbody = car->Rigidbody.get();
    // The event names the body alone, yet all three Roots are taken, since the tool gathers the
    // hinged ones here too.
    EventBus::DispatchEvent("StopRigidbody", args);
    EXPECT_EQ(tool_->LiftedBodies.size(), 3u);
    const Vector3 hold = car->TransformHack->transform()->position();
    Frames(0.5f);
    // Exact equality is intended: a machine handed over in this way has no rise, so half a second
    // of ticks must not shift it at all.
    EXPECT_EQ(car->TransformHack->transform()->position(), hold);
    EXPECT_TRUE(events_.empty());
    tool_->Exit();
    EventBus::DispatchEvent("StopRigidbody", args);  // not listening once another tool is current
    EXPECT_EQ(tool_->LiftedBodies.size(), 3u) << "changing tools keeps the machine held";
}

TEST_F(GravityToolTest, MachineHingedToTheWorldOrHeldElsewhereStaysPut) {
    Root* car = Car();
    // A joint with no connected body ties the car to the world, so lifting it would pull against a
    // fixed point.
    Hinge(car, nullptr);
    tool_->Use();
    EXPECT_TRUE(tool_->LiftedBodies.empty());
    EXPECT_TRUE(events_.empty());
    // The wheels carry their own joints, so this finds the world joint on the car; it goes at
    // once, leaving Lifted as the sole reason for the second refusal.
    DestroyImmediate(car->GetComponent<ConfigurableJoint>());
    car->gameObject()->AddComponent<Lifted>();
    tool_->Use();
    EXPECT_TRUE(tool_->LiftedBodies.empty());
    // Both refusals are silent, unlike the one for an occupied seat.
    EXPECT_TRUE(errors_.empty());
}

TEST_F(GravityToolTest, SeparationKeepsTheLargestPieceTheLaterOnATie) {
    Root* left = nullptr;
    Root* right = nullptr;
    Root* car = Car(&left, &right);
    tool_->Use();
    // The left wheel came off: its joint is gone, the car keeps the right one.
    ConfigurableJoint* joint = left->GetComponent<ConfigurableJoint>();
    // Removes the left wheel's entry, the first in the list, so that no link to the wheel is left
    // on the car's side either.
    car->BearingJoints.erase(car->BearingJoints.begin());
    DestroyImmediate(joint);
    events_.clear();
    tool_->SeparateControl();
    // The car's 3 cells and the right wheel's 1 make 4 against the left wheel's 1, so the car's
    // piece stays held.
    ASSERT_EQ(tool_->LiftedBodies.size(), 2u);
    EXPECT_EQ(tool_->LiftedBodies[0].first.get(), car->Rigidbody.get());
    EXPECT_FALSE(left->Rigidbody->isKinematic());
    // A split is reported as a release followed by a fresh lift, in that order.
    EXPECT_EQ(events_, (std::vector<std::string>{"LocalPlayerReleasedObject", "LocalPlayerLiftedObject"}));

    // Two single-cell bodies apart: the later one stays held.
    tool_->Use();
    // The bodies have one cell apiece and no joint between them, so size cannot decide and the
    // order of tracking does: `b` was added last and stays.
    Root* a = Body({0, 0, 20});
    Root* b = Body({3, 0, 20});
    Engine::Step(kDt);
    tool_->TrackRigidbody(*a->Rigidbody);
    tool_->TrackRigidbody(*b->Rigidbody);
    tool_->SeparateControl();
    ASSERT_EQ(tool_->LiftedBodies.size(), 1u);
    EXPECT_EQ(tool_->LiftedBodies[0].first.get(), b->Rigidbody.get());
}

TEST_F(GravityToolTest, DeletingRefusesAnOccupiedSeatElseDestroysTheMachine) {
    Root* left = nullptr;
    Root* car = Car(&left);
    tool_->Enter("");
    tool_->Use();
    auto* seat = car->gameObject()->AddComponent<DriverSeat>();
    seat->IsBusy = true;
    // The seat is entered in the Root's list by hand, as the component was added directly to the
    // object.
    car->DriverSeats.emplace_back(seat);
    EventBus::DispatchEvent("DeleteLiftedObject");
    EXPECT_EQ(errors_, (std::vector<std::string>{GravityTool::kSeatedMessage}));
    // A refusal is complete: the machine stays held and no delete event is sent.
    EXPECT_EQ(tool_->LiftedBodies.size(), 3u);
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "DeleteLiftedObjectSend"), 0);

    seat->IsBusy = false;
    // A Ref turns false once its object is destroyed, which a raw pointer cannot show.
    Ref<Root> carRef(car), leftRef(left);
    EventBus::DispatchEvent("DeleteLiftedObject");
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "DeleteLiftedObjectSend"), 1);
    EXPECT_TRUE(tool_->LiftedBodies.empty());
    // The tool lets go of its list at once, but the Roots are checked after a step, when deferred
    // destruction has been carried out.
    Engine::Step(kDt);
    EXPECT_FALSE(carRef);
    EXPECT_FALSE(leftRef);
}

// Deleting the item that carries one wheel's bearing of a held car: the car and its other wheel stay
// held, the lost wheel drops.
TEST_F(GravityToolTest, DeletingAWheelsCarrierKeepsTheLargerPieceHeld) {
    std::vector<MultiBlock*> items;
    Root* car = RowOfThree(items);
    ASSERT_EQ(items.size(), 3u);
    Root* left = Body({-2, 0, 3});
    Root* right = Body({2, 0, 3});
    // The block must know the joint on its side, because that ties the wheel to this item:
    // deleting the item then takes the wheel's bearing with it.
    items[0]->Blocks[0]->SetJointBySide(BlockSide::Up, Hinge(left, car));
    items[2]->Blocks[0]->SetJointBySide(BlockSide::Up, Hinge(right, car));
    Engine::Step(kDt);
    tool_->Use();
    ASSERT_EQ(tool_->LiftedBodies.size(), 3u);

    EventBus::Instance()->StartCoroutine(car->DeleteMultiblock(items[2], true, {}, {}, {}, {}));
    // The deletion is spread over several frames, so the engine is stepped until the routine and
    // the separation after it have run.
    for (int i = 0; i < 10; ++i) Engine::Step(kDt);
    // The car keeps 2 cells and the left wheel adds 1, so 3 cells outweigh the single cell of the
    // right wheel.
    ASSERT_EQ(tool_->LiftedBodies.size(), 2u);
    EXPECT_TRUE(tool_->IsLifted(car->Rigidbody.get()));
    EXPECT_TRUE(tool_->IsLifted(left->Rigidbody.get()));
    EXPECT_FALSE(right->Rigidbody->isKinematic());
}

// Deleting the held machine while one of its Roots is in the middle of an item deletion: the routine
// ends cleanly once its Root is gone.
TEST_F(GravityToolTest, DeletingTheHeldMachineMidDeletionEndsCleanly) {
    std::vector<MultiBlock*> items;
    Root* car = RowOfThree(items);
    ASSERT_EQ(items.size(), 3u);
    Engine::Step(kDt);
    tool_->Enter("");
    tool_->Use();
    ASSERT_TRUE(tool_->IsLifting());
    bool done = false;
    // The callback is the sign that the routine reached its end and did not merely stop when its
    // Root disappeared.
    EventBus::Instance()->StartCoroutine(car->DeleteMultiblock(items[1], true, {}, {}, {}, [&done] { done = true; }));
    Ref<Root> ref(car);
    // Sent before the engine is stepped again, so the item deletion is still under way when the
    // machine is destroyed.
    EventBus::DispatchEvent("DeleteLiftedObject");
    for (int i = 0; i < 10; ++i) Engine::Step(kDt);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(done);
    EXPECT_FALSE(tool_->IsLifting());
}

}  // namespace

// The tutorial's lift step reads "LiftHeight": every move of the held machine sends the pivot's new place.
TEST_F(GravityToolTest, MovingTheHeldMachineSendsThePivotsHeight) {
    std::vector<Vector3> heights;
    subs_.push_back(EventBus::AddListener("LiftHeight", [&heights](const EventArgs& e) {
        if (auto* a = e.As<PositionEventArgs>()) heights.push_back(a->Position);
    }));
    Car();
    tool_->Enter("");
    tool_->Use();
    ASSERT_TRUE(tool_->IsLifting());
    const Vector3 start = pivot_->position();
    tool_->MoveLifted(Vector3::up * 0.5f);
    tool_->MoveLifted(Vector3::down * 0.2f);
    // No frame is run and the lift itself sends nothing here, so the two moves account for both
    // events.
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_NEAR(heights[0].y, start.y + 0.5f, 1e-4f);
    // The moves add up: 0.5 up and 0.2 down leave the pivot 0.3 above its start, and the event
    // carries its position after the move.
    EXPECT_NEAR(heights[1].y, start.y + 0.3f, 1e-4f);
    EXPECT_LT((heights[1] - pivot_->position()).magnitude(), 1e-5f);
}
