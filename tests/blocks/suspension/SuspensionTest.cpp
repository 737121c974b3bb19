/*
 * Covers the suspension device from the moment its second part appears to its joint, spring mesh,
 * stiffness setting, saved joint record, popup and behaviour under the gravity tool. The fixture
 * records announced Roots and "SuspensionInitialized" events, and Make returns a suspension before
 * any frame has run. The second part and the joint come into being in the first engine step, so
 * tests check the state without a joint before that step and the joint itself after it. For a
 * peer's suspension, Initialize must be called with both names instead.
 */
#include "../DeviceScene.h"

#include <limits>

#include "blocks/suspension/SuspensionJointCase.h"
#include "core/bearings/JointData.h"
#include "core/components/TransformHack.h"
#include "blocks/suspension/Suspension.h"
#include "blocks/suspension/SuspensionSecondBase.h"
#include "blocks/suspension/SuspensionSetupPopup.h"
#include "core/events/NamedValueEventArgs.h"
#include "core/events/RootEventArgs.h"
#include "core/events/SuspensionSettingsEventArgs.h"
#include "core/records/extras/SuspensionExtra.h"
#include "engine/physics/ConfigurableJoint.h"
#include "core/tools/GravityTool.h"

namespace {

class Suspensions : public DeviceScene {
protected:
    void SetUp() override {
        DeviceScene::SetUp();
        rootsSub = EventBus::AddListener("RegisterRoot", [this](const EventArgs& e) {
            if (auto* a = e.As<RootEventArgs>()) roots.push_back(a->Root);
        });
        initSub = EventBus::AddListener("SuspensionInitialized", [this](const EventArgs& e) {
            if (auto* a = e.As<NamedValueEventArgs>()) inits.push_back(*a);
        });
    }
    // A suspension on a kinematic carrying Root, turned so its up axis is `rotation * up`.
    Suspension* Make(const Quaternion& rotation = Quaternion::identity, Root** carrying = nullptr) {
        // The Root is kinematic, so it holds still while the tests measure positions. No frame
        // runs here: the returned device has neither a second part nor a joint until the caller
        // steps the engine.
        Root* root = MakeRoot({0, 1, 0}, false, true);
        Place(*root, ItemType::WoodBlock, {0, -1, 0});
        GameObject* go = Place(*root, ItemType::Suspension, {}, rotation);
        if (carrying) *carrying = root;
        return DeviceOf<Suspension>(*go);
    }
    std::vector<Root*> roots;
    std::vector<NamedValueEventArgs> inits;
    Subscription rootsSub, initSub;
};

// Follows a single suspension through its whole set-up: nothing before the first frame, one Root
// after it, links in both directions between the halves, and no second build later.
TEST_F(Suspensions, TheSecondPartAppearsOneFrameAfterEnableAndOnlyOnce) {
    Root* carrying = nullptr;
    Suspension* s = Make(Quaternion::identity, &carrying);
    EXPECT_FALSE(s->initialized());
    EXPECT_FALSE(s->SpringEnd) << "nothing before the first frame";
    Engine::Step(kStep);
    ASSERT_TRUE(s->initialized());
    ASSERT_EQ(roots.size(), 1u);
    Root* second = roots[0];
    ASSERT_TRUE(second->SuspensionSecondBase);
    EXPECT_EQ(second->SuspensionSecondBase->FirstBase.get(), s);
    EXPECT_EQ(s->SpringEnd.get(), second->SuspensionSecondBase->SpringEnd.get());
    EXPECT_EQ(second->GetMultiBlocks().size(), 1u);
    // The second base: half a unit up, turned over to face the suspension.
    const Transform* base = s->SecondBaseTransform.get();
    // The second base sits 0.5 above the suspension and is upside down, so its own up points back
    // at the first half.
    EXPECT_EQ(base->position(), s->transform()->position() + Vector3::up * 0.5f);
    EXPECT_EQ(base->up(), Vector3::down);
    ASSERT_EQ(carrying->SuspensionJoints.size(), 1u);
    // The carrying Root keeps a reference to the joint, although the joint itself sits on the
    // second part and names the carrying body as its connected body.
    EXPECT_EQ(carrying->SuspensionJoints[0].get(), s->ConfigurableJoint.get());
    EXPECT_EQ(s->ConfigurableJoint->connectedBody(), carrying->Rigidbody.get());
    // The anchor is kept in the carrying Root's local space, so it stays valid when the machine
    // moves or turns.
    EXPECT_EQ(s->SavedAnchor, carrying->transform()->InverseTransformPoint(base->position()));
    EXPECT_TRUE(second->Rigidbody->isKinematic()) << "follows the carrying body";
    // One announcement carries all three names a peer needs to build the same second part: the new
    // Root, the second base and the first base.
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0].RootGuid, second->GUID.ToString());
    EXPECT_EQ(inits[0].SecondBaseGuid, s->SecondBaseGUID);
    EXPECT_EQ(inits[0].FirstBaseGuid, s->GetComponent<MultiBlock>()->GUID.ToString());

    // Switching the object off and on runs the enable path again. It must see that the second part
    // exists, or each toggle would add another Root.
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    Steps(3);
    EXPECT_EQ(roots.size(), 1u) << "enabling again builds no second base";
    s->Initialize("", 0, "");
    EXPECT_EQ(roots.size(), 1u) << "nor does a second call";
}

// The joint's axes are those of the carrying Root, so the axis left free depends on how the
// suspension is turned on it. The other two linear axes and all three angular ones stay locked.
TEST_F(Suspensions, ItSlidesOnlyAlongTheCarryingRootsAxisOfItsUp) {
    using M = ConfigurableJointMotion;
    struct Case {
        Quaternion rotation;
        M x, y, z;
        const char* why;
    };
    // Euler(0, 0, 90) turns up onto the X axis and Euler(90, 0, 0) turns it onto Z. Only the axis
    // counts, not the direction along it.
    const Case cases[] = {
        {Quaternion::identity, M::Locked, M::Limited, M::Locked, "up along Y"},
        {Quaternion::Euler(0, 0, 90), M::Limited, M::Locked, M::Locked, "turned to lie along X"},
        {Quaternion::Euler(90, 0, 0), M::Locked, M::Locked, M::Limited, "along Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Suspension* s = Make(c.rotation);
        Engine::Step(kStep);
        const ConfigurableJoint* j = s->ConfigurableJoint.get();
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->xMotion(), c.x);
        EXPECT_EQ(j->yMotion(), c.y);
        EXPECT_EQ(j->zMotion(), c.z);
        EXPECT_EQ(j->angularXMotion(), M::Locked);
        EXPECT_EQ(j->angularYMotion(), M::Locked);
        EXPECT_EQ(j->angularZMotion(), M::Locked);
        // The linear limit is a mere 0.01, so nearly all the give comes from this limit spring and
        // not from free travel.
        EXPECT_EQ(j->linearLimitSpring(), (SoftJointLimitSpring{2000, 0.9f}));
        EXPECT_EQ(j->linearLimit().limit, 0.01f);
        EXPECT_TRUE(j->enableCollision());
        EXPECT_FALSE(j->autoConfigureConnectedAnchor());
        EXPECT_EQ(j->projectionMode(), JointProjectionMode::PositionAndRotation);
    }
}

TEST_F(Suspensions, SpringMeshStretchesBetweenItsEnds) {
    Suspension* s = Make();
    const Vector3 before = s->MiddleSpring->localScale();
    Steps(0);
    // Called by hand before the first step, while SpringEnd is still null. The update must leave
    // the mesh as it is rather than measure to a missing end.
    s->LateUpdate();
    EXPECT_EQ(s->MiddleSpring->localScale(), before) << "untouched before the second part exists";

    const float templateOffset = s->LengthOffset;
    // The offset is zeroed so the bare formula can be checked: 0.2 + 0.3 / 0.5 = 0.8. The
    // template's value is put back before the real mesh is measured below.
    s->LengthOffset = 0;
    EXPECT_FLOAT_EQ(s->SpringScale(0.3f), 0.8f) << "0.2 + 0.3 x 1 / 0.5";
    s->LengthOffset = templateOffset;
    // Leaving the offset aside, the formula gives 0.2 - 1 / 0.5 = -1.8. The result is clamped to
    // 0, since a negative scale would turn the mesh inside out.
    EXPECT_EQ(s->SpringScale(-1.0f), 0.0f) << "never negative";
    Engine::Step(kStep);
    const float d = Vector3::Distance(s->SpringStart->position(), s->SpringEnd->position());
    // The mesh stretches along its own z only; x keeps its scale of 1.
    EXPECT_FLOAT_EQ(s->MiddleSpring->localScale().z, s->SpringScale(d));
    EXPECT_EQ(s->MiddleSpring->localScale().x, 1.0f);
}

TEST_F(Suspensions, StiffnessIsTheJointsSpringAndNothingWithoutOne) {
    Suspension* s = Make();
    EXPECT_EQ(s->Stiffness(), 0.0f);
    // A write without a joint is dropped and not remembered: after the step below the stiffness is
    // the default 2000, not 500.
    s->SetStiffness(500);
    EXPECT_EQ(s->Stiffness(), 0.0f) << "no joint yet: a write does nothing";
    EXPECT_EQ(SuspensionExtra::Parse(s->GetExtraJson())->Stiffness, 0.0f);

    Engine::Step(kStep);
    EXPECT_EQ(s->Stiffness(), 2000.0f);
    Rigidbody* own = s->ConfigurableJoint->GetComponent<Rigidbody>();
    Rigidbody* carrying = s->ConfigurableJoint->connectedBody();
    // Both bodies start out kinematic. They are freed, left to settle and then put to sleep by
    // hand, so that being awake afterwards can only come from SetStiffness. Without waking them, a
    // changed spring would have no effect on a machine at rest.
    own->SetIsKinematic(false);
    carrying->SetIsKinematic(false);
    Steps(200);
    own->Sleep();
    carrying->Sleep();
    s->SetStiffness(1500);
    EXPECT_EQ(s->ConfigurableJoint->linearLimitSpring(), (SoftJointLimitSpring{1500, 0.9f})) << "damper kept";
    EXPECT_FALSE(own->IsSleeping());
    EXPECT_FALSE(carrying->IsSleeping());
    EXPECT_EQ(SuspensionExtra::Parse(s->GetExtraJson())->Stiffness, 1500.0f);
    // NaN must be refused, because once in the joint it would spread into the physics and the
    // saved data.
    s->SetStiffness(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(s->Stiffness(), 1500.0f);
}

// Records the second part's Root as joint data, first without and then with the suspension hook,
// and sends the result through Serialize and Deserialize.
TEST_F(Suspensions, TheSecondPartsJointRecordNamesBothBases) {
    Suspension* s = Make();
    Engine::Step(kStep);
    ASSERT_EQ(roots.size(), 1u);
    JointData::SuspensionCase = nullptr;  // another suite of this binary may have left the game's hooks in
    EXPECT_EQ(JointData::FromRoot(*roots[0], nullptr)->Type, -1) << "without the suspension case installed";
    JointData::SuspensionCase = &SuspensionJointCase;  // as the composition root installs it
    const std::optional<JointData> data = JointData::FromRoot(*roots[0], nullptr);
    // The hook is static, so it is cleared as soon as the record is made and before an assertion
    // can end the test early.
    JointData::SuspensionCase = nullptr;
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->Type, 1);
    EXPECT_EQ(data->SecondBaseMultiblockGuid, s->SecondBaseGUID);
    EXPECT_EQ(data->FirstBaseMultiblockGuid, s->GetComponent<MultiBlock>()->GUID.ToString());
    EXPECT_EQ(data->SavedAnchor, s->SavedAnchor);
    EXPECT_EQ(data->LinearLimitSpring.Spring, 2000.0f);
    const auto back = JointData::Deserialize(JointData::Serialize(*data));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Type, 1);
    EXPECT_EQ(back->FirstBaseMultiblockGuid, data->FirstBaseMultiblockGuid);
}

TEST_F(Suspensions, APeersCallWithABadNameBuildsNothing) {
    Suspension* s = Make();
    // Must be set before the first step, because that is when a suspension with Send on builds its
    // second part by itself.
    s->Send = false;
    Engine::Step(kStep);
    EXPECT_FALSE(s->initialized()) << "a peer's suspension waits for the peer";
    const std::string good = Guid::NewGuid().ToString();
    // Each call has just one bad name: first the Root's, then the second base's. Either must stop
    // the build before a Root or a joint is made.
    s->Initialize("not a guid", 7, good);
    s->Initialize(good, 7, "");
    EXPECT_TRUE(roots.empty());
    EXPECT_FALSE(s->ConfigurableJoint);

    const std::string rootGuid = Guid::NewGuid().ToString();
    // The refused calls leave no trace, so a valid call still works. The new Root and second base
    // take exactly the names given, which keeps them the same on both machines.
    s->Initialize(rootGuid, 7, good);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->GUID.ToString(), rootGuid);
    EXPECT_EQ(roots[0]->GetMultiBlocks().at(0)->GUID.ToString(), good);
    EXPECT_TRUE(inits.empty()) << "a peer's suspension tells no one";
}

TEST_F(Suspensions, AMissingSecondBaseTemplateLeavesNoEmptyRoot) {
    Suspension* s = Make();
    // The template is replaced before the first step, while the second part is still to be built.
    // The Root made for it must not be left behind when the template cannot be found.
    s->SecondBaseTemplate = "Prefabs/Items/Nothing";
    Engine::Step(kStep);
    Engine::Step(kStep);
    EXPECT_EQ(GameObject::Find("object"), nullptr);
    EXPECT_FALSE(s->ConfigurableJoint);
}

// On a free machine under gravity: the second part hangs from the spring a little below its rest.
TEST_F(Suspensions, TheSecondPartHangsOnTheSpring) {
    Root* carrying = MakeRoot({0, 1, 0}, false, true);
    // Turned by 180 degrees about X, the suspension's up points down, so the second part hangs
    // below the still carrying Root.
    GameObject* go = Place(*carrying, ItemType::Suspension, {}, Quaternion::Euler(180, 0, 0));
    Suspension* s = DeviceOf<Suspension>(*go);
    Engine::Step(kStep);
    Rigidbody* hanging = s->ConfigurableJoint->GetComponent<Rigidbody>();
    // The second part was kinematic and had to be freed, or neither gravity nor the spring could
    // move it.
    hanging->SetIsKinematic(false);
    hanging->SetUseGravity(true);
    const Vector3 rest = s->SecondBaseTransform->position();
    Steps(150);
    const Vector3 now = s->SecondBaseTransform->position();
    EXPECT_LT(now.y, rest.y) << "pulled down by its weight";
    EXPECT_GT(now.y, rest.y - 0.05f) << "held by a spring of 2000";
    EXPECT_NEAR(now.x, rest.x, 1e-3f);
    EXPECT_NEAR(now.z, rest.z, 1e-3f);
}

TEST_F(Suspensions, PopupOpensSilentlyAndXRaisesByOne) {
    Suspension* s = Make();
    Engine::Step(kStep);
    // The slider's range of 0..1000 is chosen below the spring's 2000. If opening the popup wrote
    // the slider back, the stiffness would drop to 1000.
    auto* popup = MakePopup<SuspensionSetupPopup>(0, 1000, true);
    popup->SpringStiffnessText = MakeText(*popup->gameObject());
    std::vector<SuspensionSettingsEventArgs> updates;
    Subscription sub = EventBus::AddListener("SuspensionSettingsUpdate", [&](const EventArgs& e) {
        if (auto* a = e.As<SuspensionSettingsEventArgs>()) updates.push_back(*a);
    });
    popup->ShowPopup(*s);
    EXPECT_EQ(s->Stiffness(), 2000.0f) << "a slider range of 0..1000 must not clamp the spring on opening";
    EXPECT_TRUE(updates.empty());

    popup->Slider->SetValue(400);
    Tap(KeyCode::X);
    EXPECT_EQ(s->Stiffness(), 401.0f);
    EXPECT_EQ(popup->SpringStiffnessText->text(), "401");
    // One update comes from SetValue(400) and one from the key, which adds 1 to reach 401. Opening
    // added none.
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[1].Stiffness, 401.0f);
    EXPECT_EQ(updates[1].MultiblockGuid, s->GetComponent<MultiBlock>()->GUID.ToString());
    popup->OnDescreaseClick();
    EXPECT_EQ(s->Stiffness(), 400.0f);
    Tap(KeyCode::Q);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

}  // namespace

namespace {

// Placed on a machine the gravity tool holds, the suspension's second part is held with it, and moved
// with it from the first step: its Root gets its transform companion although it has not started yet.
TEST_F(Suspensions, ASuspensionOnAHeldMachineIsHeldWithIt) {
    Root* carrying = nullptr;
    Suspension* s = Make(Quaternion::identity, &carrying);
    GravityTool gravity;
    // The carrying body is freed first, so that it is the gravity tool that holds it and not the
    // fixture. Tracking starts before the step that builds the second part.
    carrying->Rigidbody->SetIsKinematic(false);
    gravity.TrackRigidbody(*carrying->Rigidbody);
    Engine::Step(kStep);
    ASSERT_TRUE(s->initialized());
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_TRUE(gravity.IsLifted(roots[0]->Rigidbody.get()));
    // Exactly two bodies are held, the carrying one and the second part; nothing is listed twice.
    EXPECT_EQ(gravity.LiftedBodies.size(), 2u);
    EXPECT_TRUE(roots[0]->Rigidbody->isKinematic());
    ASSERT_NE(roots[0]->TransformHack.get(), nullptr);
    EXPECT_EQ(roots[0]->TransformHack->Target.get(), roots[0]->Rigidbody.get());
}

}  // namespace
