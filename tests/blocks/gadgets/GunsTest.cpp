/*
 * Tests the guns and the potato pool, together with what a potato does to the block it hits. The
 * fixture listens on the EventBus and records shots, recoil, deletions and switch values, so a
 * test drives a device with SetIsOn and then reads the records. MakeGun builds the root and item
 * for the tests of a single gun, and Throw fires a pooled potato by hand where no gun is wanted.
 * The first shot comes inside SetIsOn, while cooldowns, hits and lifetimes need steps to pass.
 */
#include "GadgetScene.h"

#include "blocks/guns/Cannon.h"
#include "blocks/guns/Potato.h"
#include "blocks/guns/PotatoGun.h"
#include "blocks/mortar/Mortar.h"
#include "core/OnlineHooks.h"
#include "core/components/OnlinePlayRoot.h"
#include "blocks/shield/Shield.h"
#include "blocks/shield/ShieldEffect.h"
#include "core/events/CannonShotEventArgs.h"
#include "core/events/MultiBlockHitEventArgs.h"
#include "core/events/PotatoCreatedEventArgs.h"
#include "core/events/ValueSetEventArgs.h"

namespace {

class Guns : public GadgetScene {
protected:
    void SetUp() override {
        GadgetScene::SetUp();
        subs_.push_back(EventBus::AddListener("OnCannonShoot", [this](const EventArgs& a) {
            if (const auto* c = a.As<CannonShotEventArgs>()) {
                cannonTimes_.push_back(Time::time());
                recoil_ = c->RecoilForce;
            }
        }));
        subs_.push_back(EventBus::AddListener("PotatoCreated", [this](const EventArgs&) { ++potatoShots_; }));
        subs_.push_back(EventBus::AddListener("DeleteMultiblock", [this](const EventArgs& a) {
            if (const auto* h = a.As<MultiBlockHitEventArgs>()) deletes_.push_back(h->MultiBlock);
        }));
        // The lambda copies the pointer e, which names a string literal and so outlives the loop.
        for (const char* e : {"SwitchValueSet", "ButtonValueSet"})
            subs_.push_back(EventBus::AddListener(e, [this, e](const EventArgs& a) {
                if (const auto* v = a.As<ValueSetEventArgs>()) values_.push_back(std::string(e) + (v->IsOn ? " on" : " off"));
            }));
    }

    // Sets root_ and item_ for the test and returns the device, or null if the item could not be
    // placed. The root is kinematic unless asked otherwise, so recoil does not move it.
    template <class Gun>
    Gun* MakeGun(ItemType type, bool kinematic = true) {
        root_ = MakeRoot({0, 20, 0}, false, kinematic);
        item_ = Place(*root_, type);
        Steps(1);  // the body joins the world
        return item_ ? DeviceOf<Gun>(*item_) : nullptr;
    }

    // A pooled potato fired at `target` from 1 m in front of it (along -z), at 20 m/s.
    Rigidbody* Throw(const Vector3& target, bool local = true) {
        // At 20 m/s without gravity the potato flies straight and covers the metre in 0.05 s.
        // Local is set after Create, which hands out potatoes marked as this player's.
        Rigidbody* body = potatoes_->Create(target - Vector3(0, 0, 1.0f), Quaternion::identity);
        body->GetComponent<Potato>()->Local = local;
        body->SetUseGravity(false);
        body->SetVelocity({0, 0, 20});
        return body;
    }

    Root* root_ = nullptr;
    MultiBlock* item_ = nullptr;
    std::vector<float> cannonTimes_;
    float recoil_ = 0;
    int potatoShots_ = 0;
    std::vector<MultiBlock*> deletes_;
    std::vector<std::string> values_;
    // Declared last and so destroyed first, before the vectors its callbacks write to.
    std::vector<Subscription> subs_;
};

// The cannon is held on for about 3.5 s, which gives shots at 0, 1, 2 and 3 s. The root is not
// kinematic here, as the recoil is read from its velocity.
TEST_F(Guns, ACannonHeldOnFiresEverySecondAndPushesBack) {
    auto* cannon = MakeGun<Cannon>(ItemType::Cannon, false);
    ASSERT_NE(cannon, nullptr);
    const float mass = root_->Rigidbody->mass();
    const float start = Time::time();
    // Taken before the shot, because the recoil may turn the free body.
    const Vector3 forward = item_->transform()->forward();
    cannon->SetIsOn(true);
    cannon->SetIsOn(true);  // while cooling: nothing
    Steps(1);
    const Vector3 v = root_->Rigidbody->velocity();
    // A force of 10000 over one step changes the speed by force * step / mass, against the firing
    // direction; 5% is allowed either way.
    EXPECT_NEAR(Vector3::Dot(v, forward), -10000.0f * kStep / mass, 0.05f * 10000.0f * kStep / mass);
    Seconds(3.5f);
    cannon->SetIsOn(false);
    // Still held on, the cannon would fire again at 4 and 5 s; the count of 4 shows that it stops.
    Seconds(2);
    ASSERT_EQ(cannonTimes_.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(cannonTimes_[i] - start, float(i), 0.05f);
    EXPECT_FLOAT_EQ(recoil_, 10000.0f);
    EXPECT_FALSE(cannon->MuzzleEffect->activeSelf());
}

TEST_F(Guns, ACannonDeletedWhileCoolingIsLetGo) {
    auto* cannon = MakeGun<Cannon>(ItemType::Cannon);
    cannon->SetIsOn(true);
    // The first shot has already been raised inside SetIsOn. Three more seconds held on would
    // bring further ones if the cooldown outlived the object.
    Destroy(item_->gameObject());
    Seconds(3);
    EXPECT_EQ(cannonTimes_.size(), 1u) << "its cooldown ends with it";
}

TEST_F(Guns, APotatoGunFiresOnRisingEdgesOutsideItsCooldown) {
    auto* gun = MakeGun<PotatoGun>(ItemType::PotatoGun);
    ASSERT_NE(gun, nullptr);
    gun->SetIsOn(true);
    EXPECT_EQ(potatoShots_, 1);
    Seconds(0.5f);
    // Off and on again makes a new rising edge, 0.5 s after the shot and so inside the cooldown.
    gun->SetIsOn(false);
    gun->SetIsOn(true);
    Seconds(2);
    EXPECT_EQ(potatoShots_, 1) << "held on fires once; the edge at 0.5 s is lost";
    gun->SetIsOn(false);
    gun->SetIsOn(true);
    EXPECT_EQ(potatoShots_, 2);
    // Switched off with its object in mid-cooldown and back later: not cooling for ever.
    item_->gameObject()->SetActive(false);
    EXPECT_FALSE(gun->MuzzleEffect->activeSelf());
    Seconds(1.2f);
    // No step runs between the return and the next edge, so the gun has to be ready as soon as it
    // is active again.
    item_->gameObject()->SetActive(true);
    gun->SetIsOn(false);
    gun->SetIsOn(true);
    EXPECT_EQ(potatoShots_, 3);
    auto potatoes = GameObject::FindObjectsOfType<Potato>();
    ASSERT_FALSE(potatoes.empty());
    EXPECT_NEAR(potatoes.back()->GetComponent<Rigidbody>()->velocity().magnitude(), 20.0f, 0.5f);
}

TEST_F(Guns, PotatoHitsByKind) {
    struct Case {
        ItemType type;
        bool local;
        int deletes;
        std::vector<std::string> values;  // right after the hit
        // Cumulative, as values_ is not cleared between the two checks: it starts with the entries
        // of `values`.
        std::vector<std::string> later;   // 0.3 s later
    };
    const std::vector<Case> cases = {
        {ItemType::WoodBlock, true, 1, {}, {}},
        {ItemType::GlassBlock, true, 1, {}, {}},
        {ItemType::Switch, true, 0, {"SwitchValueSet on"}, {"SwitchValueSet on"}},
        {ItemType::PushButton, true, 0, {"ButtonValueSet on"}, {"ButtonValueSet on", "ButtonValueSet off"}},
        {ItemType::StoneBlock, true, 0, {}, {}},
        {ItemType::WoodBlock, false, 0, {}, {}},  // a peer's potato only bounces
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ItemTypeName(c.type)) + (c.local ? "" : " (peer)"));
        deletes_.clear();
        values_.clear();
        Root* root = MakeRoot({0, 0, 0}, false, true);
        MultiBlock* item = Place(*root, c.type);
        ASSERT_NE(item, nullptr);
        Steps(1);
        Rigidbody* potato = Throw(item->transform()->position() + Vector3(0, 0, -0.1f), c.local);
        // Stops at the step in which the potato leaves play, so values_ is read before a push
        // button springs back.
        for (int i = 0; i < 20 && potato->gameObject()->activeSelf(); ++i) Steps(1);
        EXPECT_FALSE(potato->gameObject()->activeSelf()) << "back in the pool";
        EXPECT_EQ(static_cast<int>(deletes_.size()), c.deletes);
        if (c.deletes) {
            EXPECT_EQ(deletes_[0], item);
        }
        EXPECT_EQ(values_, c.values);
        Seconds(0.3f);
        EXPECT_EQ(values_, c.later);
        // Each case builds its root at the origin, so the old one has to be gone before the next
        // is placed.
        Destroy(root->gameObject());
        Steps(1);
    }
}

TEST_F(Guns, APotatoFlashesAShownShieldAlsoWhenReusedFromAPeer) {
    Root* root = MakeRoot({0, 0, 0}, false, true);
    MultiBlock* item = Place(*root, ItemType::Shield);
    auto* shield = DeviceOf<Shield>(*item);
    Steps(2);
    shield->SetIsOn(true);
    Steps(1);
    ASSERT_TRUE(shield->ShieldEffect->shown());
    // A potato last fired for a peer, handed out again by the pool: it is this player's now.
    Rigidbody* peer = potatoes_->Create({50, 0, 0}, Quaternion::identity);
    peer->GetComponent<Potato>()->Local = false;
    peer->GetComponent<Potato>()->ReturnToPool();
    Rigidbody* reused = potatoes_->Create({0, 0, -4}, Quaternion::identity);
    // The pool must hand out the same body, or the check of Local would say nothing about reuse.
    EXPECT_EQ(reused, peer);
    EXPECT_TRUE(reused->GetComponent<Potato>()->Local);
    reused->SetUseGravity(false);
    reused->SetVelocity({0, 0, 20});
    for (int i = 0; i < 20 && reused->gameObject()->activeSelf(); ++i) Steps(1);
    EXPECT_EQ(shield->ShieldEffect->hitCount(), 1);
    EXPECT_FALSE(reused->gameObject()->activeSelf());
}

TEST_F(Guns, ThePotatoPoolGivesBackOnceAndKeeps21) {
    std::vector<Rigidbody*> out;
    for (int i = 0; i < 25; ++i) out.push_back(potatoes_->Create({float(i), 100, 0}, Quaternion::identity));
    // More potatoes come back than the pool keeps: 25 against 21.
    for (Rigidbody* b : out) b->GetComponent<Potato>()->ReturnToPool();
    potatoes_->Delete(*out[0]);  // already pooled: a no-op
    Steps(1);
    EXPECT_EQ(potatoes_->Pool.size(), 21u);

    // A potato that hits nothing comes back after 10 s, once, even with a contact-free lifetime end.
    Rigidbody* missed = potatoes_->Create({0, 200, 0}, Quaternion::identity);
    missed->SetUseGravity(false);
    EXPECT_EQ(potatoes_->Pool.size(), 20u);
    // The readings at 9.9 s and 10.1 s lie on either side of the lifetime. The pool goes from 20
    // to 21, so the potato is put back a single time.
    Seconds(9.9f);
    EXPECT_TRUE(missed->gameObject()->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(missed->gameObject()->activeSelf());
    EXPECT_EQ(potatoes_->Pool.size(), 21u);
}

}  // namespace

namespace {

// Online, the guns of another player's assembly only record their input.
TEST_F(Guns, GunsOnAnotherPlayersAssemblyNeverFire) {
    // The local player is actor 1. Group 7 belongs to actor 2 and other groups to actor 1, so
    // GroupId 7 below makes the assembly another player's and 3 makes it this player's.
    OnlineHooks::LocalActorNumber = [] { return std::optional<int32_t>(1); };
    OnlineHooks::GetGroup = [](int32_t id) { return std::optional<OnlineHooks::Group>({.OwnerActor = id == 7 ? 2 : 1}); };
    int mortarShots = 0;
    Subscription sub = EventBus::AddListener("MortarShootSend", [&](const EventArgs&) { ++mortarShots; });
    for (const bool theirs : {true, false}) {
        SCOPED_TRACE(theirs ? "theirs" : "mine");
        Root* root = MakeRoot({0, 40, 0}, false, true);
        root->gameObject()->AddComponent<OnlinePlayRoot>()->GroupId = theirs ? 7 : 3;
        auto* cannon = DeviceOf<Cannon>(*Place(*root, ItemType::Cannon, {0, 0, 0}));
        auto* gun = DeviceOf<PotatoGun>(*Place(*root, ItemType::PotatoGun, {2, 0, 0}));
        auto* mortar = DeviceOf<Mortar>(*Place(*root, ItemType::Mortar, {4, 0, 0}));
        Steps(1);
        // Cleared after the step and read without another, so the counters hold the shots raised
        // inside the SetIsOn calls below.
        cannonTimes_.clear();
        potatoShots_ = mortarShots = 0;
        cannon->SetIsOn(true);
        gun->SetIsOn(true);
        mortar->SetIsOn(true);
        EXPECT_TRUE(cannon->IsOn() && gun->IsOn() && mortar->IsOn()) << "the input is recorded";
        EXPECT_EQ(cannonTimes_.size(), theirs ? 0u : 1u);
        EXPECT_EQ(potatoShots_, theirs ? 0 : 1);
        EXPECT_EQ(mortarShots, theirs ? 0 : 1);
        EXPECT_EQ(mortar->isCoolingDown(), !theirs) << "no cooldown without a shot";
        EXPECT_EQ(cannon->isCoolingDown(), !theirs);
    }
    // The hooks are static and outlast this test's objects, so they are taken out by hand.
    OnlineHooks::LocalActorNumber = nullptr;
    OnlineHooks::GetGroup = nullptr;
}

}  // namespace
