/*
 * Runs small physics scenes and checks which contact hooks reach a component, how often, and what
 * data they carry. A recorder sits on one side of a pair (the collider's object, the body's object
 * or the static object) and its counters are read once the simulation has stepped. Collision and
 * trigger hooks are counted apart, so a test can also show that one kind stayed silent. Later
 * tests add a receiver to a pair that already touches, or destroy an object from inside a hook.
 */
#include "PhysicsTestScene.h"

#include "engine/physics/Collision.h"

namespace {

// Counts the hooks a component receives, and what the last collision said.
class ContactRecorder final : public Component {
public:
    int enter = 0, stay = 0, exit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    // Written by both the collision and the trigger enter hook, so it names whichever came last.
    // Stay and exit leave it alone.
    std::string lastOther;
    Vector3 lastNormal;
    Vector3 lastImpulse;
    void OnCollisionEnter(const Collision& c) override {
        ++enter;
        // A collision can come without an object, and then the name is left empty instead of
        // reading through null.
        lastOther = c.gameObject() ? c.gameObject()->name() : "";
        // Contact 0 exists only when the count is above zero. Without contacts the normal keeps
        // its earlier value.
        if (c.contactCount() > 0) lastNormal = c.GetContact(0).normal;
        lastImpulse = c.impulse;
    }
    void OnCollisionStay(const Collision& c) override {
        ++stay;
        // Overwritten on each stay, so once a box has settled this holds a resting step's impulse
        // and no longer the landing impulse from the enter.
        lastImpulse = c.impulse;
    }
    void OnCollisionExit(const Collision&) override { ++exit; }
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnter;
        lastOther = other.gameObject()->name();
    }
    void OnTriggerStay(Collider&) override { ++triggerStay; }
    void OnTriggerExit(Collider&) override { ++triggerExit; }
};

class ContactCallbacks : public PhysicsScene {};

TEST_F(ContactCallbacks, FallingBoxEntersOnceStaysThenExitsOnceWhenLifted) {
    Ground();
    Rigidbody* box = DynamicBox("Box", {0, 1.5f, 0}, {1, 1, 1});
    auto* rec = box->gameObject()->AddComponent<ContactRecorder>();

    Seconds(1.0f);  // falls 1 m in about 0.45 s, then rests
    EXPECT_EQ(rec->enter, 1);
    EXPECT_GT(rec->stay, 5);
    EXPECT_EQ(rec->exit, 0);
    EXPECT_EQ(rec->lastOther, "Ground");
    EXPECT_GT(rec->lastNormal.y, 0.99f) << "the normal points from the ground towards the box";
    EXPECT_NEAR(rec->lastImpulse.y, 1.0f * 9.81f * kStep, 0.05f) << "resting impulse carries the weight";

    // Kinematic first, so gravity no longer moves the box and it hangs at 5 m, clear of the
    // ground, while the exit is checked.
    box->SetIsKinematic(true);
    box->SetPosition({0, 5, 0});
    Steps(3);
    EXPECT_EQ(rec->enter, 1);
    EXPECT_EQ(rec->exit, 1);
    // Taken after the exit, so three further steps would show a stray stay as a difference.
    const int stays = rec->stay;
    Steps(3);
    EXPECT_EQ(rec->stay, stays) << "no stay after the exit";
}

// The collider is on the child and the Rigidbody on the root, so one touch has to reach both
// objects, once each.
TEST_F(ContactCallbacks, HooksReachTheChildColliderObjectAndTheBodyObject) {
    Ground();
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({0, 1, 0});
    root->AddComponent<Rigidbody>();
    auto* rootRec = root->AddComponent<ContactRecorder>();
    GameObject* cell = GameObject::Create("Cell", root->transform());
    cell->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* cellRec = cell->AddComponent<ContactRecorder>();
    auto* groundRec = GameObject::Find("Ground")->AddComponent<ContactRecorder>();

    Seconds(1.0f);
    EXPECT_EQ(cellRec->enter, 1);
    EXPECT_EQ(rootRec->enter, 1);
    EXPECT_EQ(groundRec->enter, 1);
    EXPECT_EQ(groundRec->lastOther, "Cell") << "the other side names the child collider's object";
}

TEST_F(ContactCallbacks, BoxFallingThroughTriggerEntersAndLeavesIt) {
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 1, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneRec = zone->AddComponent<ContactRecorder>();
    // The zone spans y from -0.5 to 0.5 and the box is 0.25 from centre to face. It enters after
    // falling 1.25 m (about 0.5 s) and leaves after 2.75 m (about 0.75 s), well inside the 1.5 s
    // run.
    Rigidbody* box = DynamicBox("Box", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
    auto* boxRec = box->gameObject()->AddComponent<ContactRecorder>();

    Seconds(1.5f);  // falls through the zone and out below it
    EXPECT_EQ(zoneRec->triggerEnter, 1);
    EXPECT_EQ(zoneRec->triggerExit, 1);
    EXPECT_EQ(boxRec->triggerEnter, 1);
    EXPECT_EQ(boxRec->lastOther, "Zone");
    EXPECT_EQ(boxRec->enter, 0) << "a trigger raises no collision hooks";
    EXPECT_LT(box->position().y, -1.0f) << "a trigger does not stop the box";
}

TEST_F(ContactCallbacks, DetectCollisionsOffMeansNoContactsAtAll) {
    Ground();
    Rigidbody* box = DynamicBox("Box", {0, 1, 0}, {1, 1, 1});
    box->SetDetectCollisions(false);
    auto* rec = box->gameObject()->AddComponent<ContactRecorder>();
    Seconds(1.0f);
    EXPECT_EQ(rec->enter, 0);
    // A held box would rest with its centre at 0.5. One second of free fall from 1 takes it to
    // about -3.9, so -1 separates the two outcomes clearly.
    EXPECT_LT(box->position().y, -1.0f) << "it falls through the ground";
}

// Each case adds exactly one recorder, so a pair must be reported even when a single object among
// the three listens.
TEST_F(ContactCallbacks, ALoneReceiverOnEitherSideHearsThePair) {
    enum class Where { Ground, BodyObject, Cell };
    struct Case {
        Where where;
        const char* why;
    };
    const Case cases[] = {
        {Where::Ground, "only the static side listens"},
        {Where::BodyObject, "only the body's object listens, for a child's contact"},
        {Where::Cell, "only the child collider's object listens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears the previous case's objects, so the ground and body have to be built again after
        // it.
        Engine::Reset();
        GameObject* ground = Ground();
        GameObject* root = GameObject::Create("Root");
        root->transform()->SetPosition({0, 1, 0});
        root->AddComponent<Rigidbody>();
        GameObject* cell = GameObject::Create("Cell", root->transform());
        cell->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        GameObject* at = c.where == Where::Ground ? ground : c.where == Where::BodyObject ? root : cell;
        auto* rec = at->AddComponent<ContactRecorder>();
        Seconds(1.0f);
        EXPECT_EQ(rec->enter, 1);
        EXPECT_GT(rec->stay, 0);
        // The ground is told of the child that holds the collider, not of the root with the body.
        // The other two places both hear of the ground.
        EXPECT_EQ(rec->lastOther, c.where == Where::Ground ? "Cell" : "Ground");
    }
}

TEST_F(ContactCallbacks, AReceiverArrivingOnAPairNobodyHeardStartsWithAnEnter) {
    Ground();
    Rigidbody* box = DynamicBox("Box", {0, 0.6f, 0}, {1, 1, 1});
    Seconds(3.5f);  // resting, and asleep by now (after 2 s at rest)
    // The enter below is meant to arrive on a sleeping pair, so the test stops here if the box is
    // still awake.
    ASSERT_TRUE(box->IsSleeping());
    auto* rec = box->gameObject()->AddComponent<ContactRecorder>();
    Steps(2);
    EXPECT_EQ(rec->enter, 1) << "even on a sleeping pair";
    EXPECT_EQ(rec->exit, 0);

    // Its only receiver goes; a later one starts over.
    DestroyImmediate(rec);
    // These steps run with no receiver, so the next recorder again meets a pair nobody hears. The
    // old pointer is dead from here on.
    Steps(2);
    auto* later = box->gameObject()->AddComponent<ContactRecorder>();
    // Stays are expected this time, so the body is woken first. For the recorder added during
    // sleep only enter and exit were checked.
    box->WakeUp();
    Steps(2);
    EXPECT_EQ(later->enter, 1);
    EXPECT_GT(later->stay, 0);
    EXPECT_EQ(later->exit, 0);
}

TEST_F(ContactCallbacks, TriggerReceiverOnTheOtherSideOnlyHearsIt) {
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 1, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Rigidbody* box = DynamicBox("Box", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
    auto* boxRec = box->gameObject()->AddComponent<ContactRecorder>();
    Seconds(1.5f);
    EXPECT_EQ(boxRec->triggerEnter, 1) << "the trigger's own object has no receiver";
    EXPECT_EQ(boxRec->triggerExit, 1);
}

// Destroys whatever it first touches, from inside the hook.
class Demolisher final : public Component {
public:
    int enters = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++enters;
        // Runs while the hook is being delivered, so the other object is gone before any pair that
        // is still waiting for its turn.
        if (GameObject* other = c.gameObject()) DestroyImmediate(other);
    }
};

TEST_F(ContactCallbacks, AHookDestroyingTheOtherSideEndsEveryPairWithIt) {
    Ground();
    // Two boxes land in the same step; the first hook to run destroys the ground under both.
    Rigidbody* a = DynamicBox("A", {0, 0.6f, 0}, {1, 1, 1});
    // Same height as A, so both land together, and 3 m away, so the 1 m wide boxes never touch and
    // destroy each other.
    Rigidbody* b = DynamicBox("B", {3, 0.6f, 0}, {1, 1, 1});
    auto* da = a->gameObject()->AddComponent<Demolisher>();
    auto* db = b->gameObject()->AddComponent<Demolisher>();
    Seconds(0.5f);
    EXPECT_EQ(GameObject::Find("Ground"), nullptr);
    // The sum is checked because the test does not depend on which box's hook runs first.
    EXPECT_EQ(da->enters + db->enters, 1) << "the second pair's other side was gone before its turn";
    Seconds(1.0f);
    EXPECT_LT(a->position().y, -1.0f) << "both fall once the ground is gone";
    EXPECT_LT(b->position().y, -1.0f);
}

}  // namespace
