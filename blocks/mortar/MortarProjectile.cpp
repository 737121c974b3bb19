/*
 * Runs a shell from launch to blast. Enabling it plays a launch sound and starts the lifetime; the
 * first contact starts the fuse, which leads through Explode and Detonate to Blast. Blast throws
 * nearby bodies, lets HitBlocks damage items and shows the effect. The flags _hasCollided,
 * exploded_ and expired_ make sure that a shell arms once, explodes through Explode at most once,
 * and does not do so after its lifetime.
 */
#include "blocks/mortar/MortarProjectile.h"

#include <algorithm>

#include "blocks/effects/EffectsPool.h"
#include "blocks/guns/detail/WeaponRules.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/events/MultiBlockHitEventArgs.h"
#include "core/paint/Paintable.h"
#include "core/paint/StandardPainter.h"
#include "core/world/SoundsManager.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

// The lifetime counts from enabling, not from contact: a shell that first touches something at 8 s
// with a 3 s fuse is removed at 10 s without exploding.
Routine LifetimeRoutine(MortarProjectile& self) {
    co_await WaitForSeconds{MortarProjectile::kLifetime};
    self.expired_ = true;  // a fuse ending in this same frame no longer fires
    Destroy(self.gameObject());
}

namespace {

// The fuse length is read at contact, after the mortar has had time to write it; without a
// MortarProjectileDelay the shell's own Delay stays in force.
Routine FuseRoutine(MortarProjectile& self, Ref<MortarProjectile> alive) {
    const auto* fuse = self.GetComponent<MortarProjectileDelay>();
    self.Delay = fuse ? fuse->Delay : self.Delay;
    co_await WaitForSeconds{self.Delay};
    // The shell may have been destroyed during the wait, so alive is tested before self is
    // touched.
    if (!alive || self.exploded()) co_return;
    self.Explode();
    // Comes after Explode because the blast still needs the shell's transform and colliders.
    Destroy(self.gameObject());
}

// Paints one component at most: the first live Paintable, else the first live StandardPainter. An
// item with neither stays as it is.
void PaintBlack(MultiBlock& item) {
    const Color black{0, 0, 0, 1};
    for (const auto& p : item.Paintables)
        if (Paintable* paintable = p.get()) {
            paintable->Paint(black);
            return;
        }
    for (const auto& s : item.StandardPainters)
        if (StandardPainter* painter = s.get()) {
            painter->Paint(black);
            return;
        }
}

}  // namespace

void MortarProjectile::OnEnable() {
    // An empty list would leave no valid index to draw, so the sound is skipped; the lifetime
    // starts regardless.
    if (!ShootSounds.empty()) {
        Random& random = Random::Shared();
        const auto& clip = ShootSounds[static_cast<size_t>(random.Range(0, static_cast<int>(ShootSounds.size())))];
        SoundsManager::Play(clip, transform()->position(), 1.0f + random.Range(-0.1f, 0.1f));
    }
    StartCoroutine(LifetimeRoutine(*this));
}

// Later bounces neither restart nor shorten the fuse.
void MortarProjectile::OnCollisionEnter(const Collision&) {
    if (_hasCollided || expired_) return;
    _hasCollided = true;
    StartCoroutine(FuseRoutine(*this, this));
}

void MortarProjectile::Explode() {
    if (exploded_ || expired_) return;
    // Set before the blast, so an event handler that calls back into Explode during it cannot set
    // off a second one.
    exploded_ = true;
    Detonate();
}

// Has no once-only guard of its own; each call is a full, damaging blast. Explode adds the guard.
GameObject* MortarProjectile::Detonate() { return Blast(*gameObject(), ExplosionSpeed, ExplosionSound, true); }

GameObject* MortarProjectile::Blast(GameObject& shell, float explosionSpeed,
                                    const std::shared_ptr<const AudioClip>& sound, bool damage) {
    const Vector3 centre = shell.transform()->position();

    // One fresh 100-slot buffer per blast; slots past the found count stay empty.
    std::array<Collider*, kSlots> found{};
    const int count = Physics::OverlapSphereNonAlloc(centre, kRadius, found, Physics::AllLayers);
    // The references are held as Ref so that HitBlocks tests each one for null when it draws it,
    // instead of using raw pointers from the query.
    std::array<Ref<Collider>, kSlots> slots;
    for (int i = 0; i < count; ++i) slots[static_cast<size_t>(i)] = found[static_cast<size_t>(i)];

    Random& random = Random::Shared();
    for (int i = 0; i < count; ++i) {
        // Bodies fly straight away from the centre at full speed whatever their distance or mass:
        // an offset of (3, 0, 4) normalizes to (0.6, 0, 0.8), which at speed 25 gives (15, 0, 20).
        // Colliders without a body and kinematic bodies are not moved.
        Rigidbody* body = found[static_cast<size_t>(i)]->attachedRigidbody();
        if (!body || body->isKinematic()) continue;
        // Set, not added; a body with several colliders is treated once per collider.
        body->SetVelocity((body->worldCenterOfMass() - centre).normalized() * explosionSpeed);
        const float a = random.Range(-10.0f, 10.0f);
        const float b = random.Range(-10.0f, 10.0f);
        const float c = random.Range(-10.0f, 10.0f);
        body->SetAngularVelocity({a, b, c});
    }
    SoundsManager::Play(sound, centre, 1.0f);

    if (damage) HitBlocks(slots);

    // Ground or air burst: anything within 1 below the shell other than the shell itself.
    bool ground = false;
    // All hits are examined, not just the nearest, because the ray starts inside the shell and may
    // meet the shell's own colliders first.
    for (const RaycastHit& hit : Physics::RaycastAll(centre, Vector3::down, 1.0f, Physics::AllLayers)) {
        const Collider* c = hit.collider();
        if (c && c->gameObject() != &shell && !c->transform()->IsChildOf(shell.transform())) {
            ground = true;
            break;
        }
    }
    if (EffectsPool* pool = EffectsPool::Instance.get()) return pool->Create(ground ? kGroundEffect : kAirEffect, centre, Quaternion::identity);
    Debug::LogWarning("MortarProjectile: no effects pool; the blast is not shown");
    return nullptr;
}

// Makes 15 independent draws over all 100 slots, not just the filled ones, so damage grows with
// how crowded the area is: with 20 colliders found, about 3 draws land on something. An item with
// several colliders takes several slots and is likelier to be drawn, perhaps repeatedly.
void MortarProjectile::HitBlocks(const std::array<Ref<Collider>, kSlots>& slots) {
    Random& random = Random::Shared();
    // An item drawn again after its deletion was asked for is not asked for twice.
    std::array<const MultiBlock*, kDraws> deleted{};
    int deletedCount = 0;
    for (int draw = 0; draw < kDraws; ++draw) {
        const Collider* collider = slots[static_cast<size_t>(random.Range(0, kSlots))].get();
        if (!collider) continue;
        MultiBlock* item = MultiBlockProxy::ItemOf(collider->gameObject());
        if (!item) continue;
        // A switch or button uses up the rest of the blast: it is operated once and the remaining
        // draws are dropped, while deletions and paint from earlier draws stand.
        if (item->ItemType == ItemType::Switch) {
            detail::ToggleSwitch(*item);
            return;
        }
        if (item->ItemType == ItemType::PushButton) {
            detail::PressButton(*item);
            return;
        }
        // About a third of the draws that get here ask for deletion and the rest paint the item
        // black. A shield is painted whatever the roll, so it is never deleted here.
        const float r = random.value();
        if (r < 0.33f && item->ItemType != ItemType::Shield) {
            if (std::find(deleted.begin(), deleted.begin() + deletedCount, item) != deleted.begin() + deletedCount) continue;
            // Cannot overrun: each of the kDraws draws adds at most one entry to an array of
            // kDraws.
            deleted[static_cast<size_t>(deletedCount++)] = item;
            MultiBlockHitEventArgs args;
            args.MultiBlock = item;
            args.Announce = true;
            EventBus::DispatchEvent("DeleteMultiblock", args);
        } else {
            PaintBlack(*item);
        }
    }
}
