/*
 * Tests the mortar from trigger to blast: its cooldown, the launch and recoil, the shell's fuse
 * and lifetime, what the explosion does to bodies and blocks, and the settings popup. The fixture
 * records the MortarShootSend and DeleteMultiblock events, while MakeMortar and Shell set up the
 * part under test. Shell goes round the mortar, so a test can choose the path and the fuse, and
 * the blast tests call Explode and HitBlocks directly. Random draws are seeded before HitBlocks,
 * which keeps its results repeatable.
 */
#include "GadgetScene.h"

#include <array>
#include <cmath>

#include "blocks/mortar/Mortar.h"
#include "blocks/mortar/MortarProjectile.h"
#include "blocks/mortar/MortarSetupPopup.h"
#include "blocks/shield/Shield.h"
#include "core/TemplatePath.h"
#include "core/events/MortarEventArgs.h"
#include "core/events/MortarSettingsUpdateArgs.h"
#include "core/events/MultiBlockHitEventArgs.h"
#include "core/paint/Paintable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

namespace {

class MortarTest : public GadgetScene {
protected:
    void SetUp() override {
        GadgetScene::SetUp();
        shotSub_ = EventBus::AddListener("MortarShootSend", [this](const EventArgs& a) {
            if (const auto* m = a.As<MortarEventArgs>()) shots_.push_back(m->MultiblockGuid);
        });
        deleteSub_ = EventBus::AddListener("DeleteMultiblock", [this](const EventArgs& a) {
            if (const auto* h = a.As<MultiBlockHitEventArgs>()) deletes_.push_back(h->MultiBlock);
        });
    }

    // A mortar on a kinematic Root high above anything.
    Mortar* MakeMortar(const Vector3& at = {0, 50, 0}) {
        // Kinematic, so shots do not move it; the recoil test switches that off and runs a step of
        // its own.
        root_ = MakeRoot(at, false, true);
        item_ = Place(*root_, ItemType::Mortar);
        return item_ ? DeviceOf<Mortar>(*item_) : nullptr;
    }

    // Finds the shells in the scene at the moment of the call, whether fired by a mortar or made
    // by hand.
    static std::vector<MortarProjectile*> Shells() { return GameObject::FindObjectsOfType<MortarProjectile>(); }

    // A shell fired by hand at `at` with the given velocity (and fuse).
    static MortarProjectile* Shell(const Vector3& at, const Vector3& velocity, float fuse = 3) {
        GameObject* go = Instantiate(Mortar::kShellTemplate, nullptr, at, Quaternion::identity);
        go->GetComponent<Rigidbody>()->SetVelocity(velocity);
        // Without gravity the shell keeps its velocity, so distance over speed gives the moment of
        // contact.
        go->GetComponent<Rigidbody>()->SetUseGravity(false);
        // The delay counts from the contact, not from the launch.
        go->GetComponent<MortarProjectileDelay>()->Delay = fuse;
        return go->GetComponent<MortarProjectile>();
    }

    Root* root_ = nullptr;
    MultiBlock* item_ = nullptr;
    std::vector<std::string> shots_;
    std::vector<MultiBlock*> deletes_;
    // Declared after the vectors that the callbacks write to, and so destroyed before them.
    Subscription shotSub_, deleteSub_;
};

TEST_F(MortarTest, CooldownDropsEdgesAndSurvivesASleep) {
    Mortar* mortar = MakeMortar();
    ASSERT_NE(mortar, nullptr);
    // Progress runs from 0 right after a shot to 1 when ready, so an unfired mortar reads 1.
    EXPECT_FLOAT_EQ(mortar->CooldownProgress(), 1.0f) << "idle";
    mortar->SetIsOn(true);
    ASSERT_EQ(shots_.size(), 1u);
    EXPECT_EQ(shots_[0], item_->GUID.ToString());
    EXPECT_FLOAT_EQ(mortar->CooldownProgress(), 0.0f);
    EXPECT_TRUE(mortar->MuzzleEffect->activeSelf());
    mortar->SetIsOn(true);
    EXPECT_EQ(shots_.size(), 1u) << "a held signal fires once";
    Seconds(1);
    mortar->SetIsOn(false);
    mortar->SetIsOn(true);
    EXPECT_EQ(shots_.size(), 1u) << "an edge during the cooldown is lost";
    // The cooldown is over 3.5 s after the shot. The signal is still on, but without a new rising
    // edge nothing fires.
    Seconds(2.5f);
    EXPECT_EQ(shots_.size(), 1u) << "and does not fire later";
    EXPECT_FLOAT_EQ(mortar->CooldownProgress(), 1.0f);
    EXPECT_FALSE(mortar->MuzzleEffect->activeSelf()) << "the flash ends with the cooldown";
    mortar->SetIsOn(false);
    mortar->SetIsOn(true);
    EXPECT_EQ(shots_.size(), 2u);

    // Deactivated in mid-cooldown and back after 3 s: it fires again, and its flash went out.
    Seconds(1);
    item_->gameObject()->SetActive(false);
    EXPECT_FALSE(mortar->MuzzleEffect->activeSelf());
    // By the end of this wait 3.5 s have passed since the second shot, with the object active for
    // just 1 s of it. The cooldown must not be left hanging.
    Seconds(2.5f);
    item_->gameObject()->SetActive(true);
    mortar->SetIsOn(false);
    mortar->SetIsOn(true);
    EXPECT_EQ(shots_.size(), 3u);
}

TEST_F(MortarTest, ShotLaunchesTheShellAlongTheMuzzleAndPushesBack) {
    Mortar* mortar = MakeMortar({0, 50, 0});
    root_->Rigidbody->SetIsKinematic(false);
    Steps(1);  // the body joins the world
    mortar->SetExplosionDelay(4.5f);
    // Kept for the recoil check, since the step below may turn the body.
    const Vector3 forward = mortar->Muzzle->forward();
    mortar->SetIsOn(true);
    auto shells = Shells();
    ASSERT_EQ(shells.size(), 1u);
    auto* body = shells[0]->GetComponent<Rigidbody>();
    // Read before any step, so nothing has changed the launch velocity yet.
    EXPECT_NEAR(body->velocity().magnitude(), 20.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(body->velocity(), mortar->Muzzle->forward()), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(shells[0]->GetComponent<MortarProjectileDelay>()->Delay, 4.5f);
    EXPECT_LE(body->angularVelocity().magnitude(), body->maxAngularVelocity() + 1e-3f) << "clamped spin";
    EXPECT_GT(body->angularVelocity().magnitude(), 1.0f);
    Steps(1);
    // After a single step the shell is still close to the muzzle, where touching the mortar must
    // not count as a contact.
    EXPECT_FALSE(shells[0]->hasCollided()) << "the shell does not arm on its own mortar";
    EXPECT_LT(Vector3::Dot(root_->Rigidbody->velocity(), forward), 0.0f) << "recoil";
}

TEST_F(MortarTest, AShellWithoutContactOrWithALateFuseIsGoneAt10sUnexploded) {
    MortarProjectile* free = Shell({0, 100, 0}, {0, 0, 1});
    // A Ref turns false once its object is destroyed, so it can be tested after the shell is gone;
    // the plain pointer cannot.
    Ref<GameObject> freeGo = free->gameObject();
    // Fuse 8 s, contact at 4 s: it would end at 12 s.
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 0, 40});
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
    // The wall's near face is at z = 39.5, so from 35.5 at 1 m/s the shell needs 4 s at most.
    MortarProjectile* late = Shell({0, 0, 35.5f}, {0, 0, 1}, 8);
    Ref<GameObject> lateGo = late->gameObject();
    Seconds(4.5f);
    ASSERT_TRUE(lateGo);
    EXPECT_TRUE(late->hasCollided());
    // 4.5 + 5.3 = 9.8 s, and the 0.4 s after it make 10.2 s: one reading on either side of the
    // lifetime.
    Seconds(5.3f);
    EXPECT_TRUE(freeGo && lateGo) << "alive before 10 s";
    Seconds(0.4f);
    EXPECT_FALSE(freeGo);
    EXPECT_FALSE(lateGo);
    // An effect shown and already given back would be counted in its pool; one still showing would
    // be found by its TemplatePath.
    EXPECT_EQ(effects_->PooledCount(MortarProjectile::kGroundEffect) + effects_->PooledCount(MortarProjectile::kAirEffect), 0u);
    EXPECT_TRUE(GameObject::FindObjectsOfType<TemplatePath>().empty()) << "no blast was shown";
}

TEST_F(MortarTest, TheBlastThrowsLooseBodiesInRangeAtExplosionSpeed) {
    auto box = [](const Vector3& at, bool kinematic) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        auto* body = go->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetIsKinematic(kinematic);
        return body;
    };
    // The distances 3, 5.66 and 3 lie inside the blast's range of 10, and 12 lies outside. The
    // loose bodies at 3 and 5.66 are expected to get the same speed of 25, so it does not fall off
    // with distance.
    Rigidbody* near = box({3, 0, 0}, false);
    Rigidbody* diagonal = box({0, 4, 4}, false);
    Rigidbody* fixed = box({0, 0, 3}, true);
    Rigidbody* far = box({12, 0, 0}, false);
    MortarProjectile* shell = Shell({0, 0, 0}, {});
    // Held at the origin, so the expected directions are simply the positions of the boxes.
    shell->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // Lets the new bodies join the world before the blast looks for them.
    Steps(1);
    shell->Explode();
    EXPECT_NEAR(near->velocity().x, 25.0f, 1e-3f);
    EXPECT_NEAR(diagonal->velocity().magnitude(), 25.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(diagonal->velocity(), {0, 1, 1}), 0.0f, 0.01f);
    EXPECT_EQ(fixed->velocity(), Vector3::zero) << "kinematic bodies stay";
    EXPECT_EQ(far->velocity(), Vector3::zero) << "beyond 10";
    // The spin is bounded per axis, so its magnitude may exceed 10.
    for (float w : {near->angularVelocity().x, near->angularVelocity().y, near->angularVelocity().z}) EXPECT_LE(std::abs(w), 10.0f);
    EXPECT_EQ(effects_->PooledCount(MortarProjectile::kAirEffect), 0u);
    EXPECT_EQ(GameObject::FindObjectsOfType<TemplatePath>().size(), 1u) << "one air burst shown";
}

TEST_F(MortarTest, BlockHitsDrawFromTheWholeBuffer) {
    Root* root = MakeRoot({}, false, true);
    MultiBlock* sw = Place(*root, ItemType::Switch, {0, 0, 0});
    MultiBlock* wood = Place(*root, ItemType::WoodBlock, {4, 0, 0});
    MultiBlock* shield = Place(*root, ItemType::Shield, {8, 0, 0});
    ASSERT_TRUE(sw && wood && shield);
    auto collider = [](MultiBlock* item) { return item->GetComponentInChildren<Collider>(true); };
    auto* switcher = DeviceOf<Switcher>(*sw);

    // Slot draws found by seed search would be fragile; fill every slot instead so each draw lands.
    std::array<Ref<Collider>, MortarProjectile::kSlots> all;
    all.fill(collider(wood));
    Random::InitState(7);
    MortarProjectile::HitBlocks(all);
    EXPECT_EQ(deletes_.size(), 1u) << "an item drawn again is not deleted again";
    EXPECT_EQ(deletes_.empty() ? nullptr : deletes_[0], wood);

    // A switch toggles once and ends the draws, even with deletable items in every other slot.
    all.fill(collider(wood));
    all[0] = collider(sw);
    // Looks for a seed whose first draw is slot 0, where the switch is. Seeding again with it
    // makes HitBlocks repeat that draw as its first.
    for (uint32_t seed = 1; seed < 400; ++seed) {
        Random::InitState(seed);
        if (Random::Shared().Range(0, MortarProjectile::kSlots) != 0) continue;
        Random::InitState(seed);
        deletes_.clear();
        const bool before = switcher->IsOn();
        MortarProjectile::HitBlocks(all);
        EXPECT_NE(switcher->IsOn(), before);
        EXPECT_TRUE(deletes_.empty()) << "nothing else is hit by that shell";
        break;
    }

    // Shields are painted black, never deleted.
    all.fill(collider(shield));
    deletes_.clear();
    Random::InitState(99);
    MortarProjectile::HitBlocks(all);
    EXPECT_TRUE(deletes_.empty());
    ASSERT_FALSE(shield->Paintables.empty());
    EXPECT_EQ(shield->Paintables[0]->Color, Color(0, 0, 0, 1)) << "blackened";

    // Three colliders in 100 slots: most draws do nothing.
    std::array<Ref<Collider>, MortarProjectile::kSlots> sparse;
    // The other 97 slots stay empty, and a draw that lands there hits nothing.
    sparse[0] = sparse[1] = sparse[2] = collider(wood);
    int reached = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Random::InitState(seed);
        deletes_.clear();
        MortarProjectile::HitBlocks(sparse);
        // Counts the blasts that raised a delete, not those that merely drew the block.
        reached += deletes_.empty() ? 0 : 1;
    }
    // Of 200 blasts, 37% is about 73, so a limit of 120 leaves ample room for chance. Draws taken
    // from the filled slots alone would reach the block every time.
    EXPECT_LT(reached, 120) << "about 1 - 0.97^15 = 37% of blasts reach a collider, a third of those delete";
}

TEST_F(MortarTest, PopupWritesOnlyOnChangeAndAnswersKeys) {
    Mortar* mortar = MakeMortar();
    ASSERT_NE(mortar, nullptr);
    GameObject* window = GameObject::Create("MortarPopup");
    // Inactive while it is built, so the popup does not wake before its sliders and texts are
    // assigned.
    window->SetActive(false);
    auto* popup = window->AddComponent<MortarSetupPopup>();
    popup->DarkBack = GameObject::Create("DarkBack");
    popup->DelaySlider = MakeSlider(*window, 1, 10);
    popup->ForceSlider = MakeSlider(*window, 5, 40);
    popup->DelayValueText = MakeText(*window);
    popup->ForceValueText = MakeText(*window);
    std::vector<MortarSettingsUpdateArgs> updates;
    Subscription sub = EventBus::AddListener("MortarSettingsUpdate", [&](const EventArgs& a) {
        // Copied, because the arguments are looked at after the event is over.
        if (const auto* u = a.As<MortarSettingsUpdateArgs>()) updates.push_back(*u);
    });
    mortar->ExplosionDelay = 2.5f;
    item_->GetHash();
    // The baseline includes the delay of 2.5 just set. Opening the popup must leave it alone, and
    // moving a slider must change it.
    const int32_t hash = item_->GetHash();
    popup->ShowPopup(*mortar);
    EXPECT_TRUE(updates.empty()) << "opening raises nothing";
    EXPECT_EQ(popup->DelayValueText->text(), "2.5");
    EXPECT_EQ(popup->ForceValueText->text(), "20");
    EXPECT_EQ(item_->GetHash(), hash);

    popup->ForceSlider->SetValue(30);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].MultiblockGuid, item_->GUID.ToString());
    EXPECT_FLOAT_EQ(updates[0].Force, 30.0f);
    // Only the force was moved, yet the update carries the delay as well.
    EXPECT_FLOAT_EQ(updates[0].Delay, 2.5f);
    EXPECT_NE(item_->GetHash(), hash) << "the settings are in the item hash";

    // X adds 1 and Z takes 1 off: 2.5 goes to 3.5, then through 2.5 to 1.5, which stays inside the
    // slider's range of 1 to 10.
    Tap(KeyCode::X);
    EXPECT_FLOAT_EQ(mortar->ExplosionDelay, 3.5f);
    Tap(KeyCode::Z);
    Tap(KeyCode::Z);
    EXPECT_FLOAT_EQ(mortar->ExplosionDelay, 1.5f);
    EXPECT_EQ(popup->DelayValueText->text(), "1.5");
    // Q has to hide DarkBack as well as the window, since it is an object of its own and not a
    // child of the window.
    Tap(KeyCode::Q);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(popup->DarkBack->activeSelf());
}

}  // namespace
