/*
 * Splits one shell's life between the owner's copy, which runs the fuse and the lifetime timer,
 * and the other copies, which only react to the network removal. Start makes that choice from the
 * view. On the owner, contact leads through the fuse to Blast and RemoveForAll; elsewhere that
 * removal fires the callback set in Start. exploded_ keeps each copy to one burst.
 */
#include "online/replication/MortarOnlineProjectile.h"

#include "blocks/mortar/MortarProjectile.h"
#include "core/world/SoundsManager.h"
#include "engine/math/Random.h"
#include "engine/net/NetworkView.h"
#include "engine/net/NetworkViews.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "online/session/OnlinePlayManager.h"

bool MortarOnlineProjectile::IsMine() const {
    const NetworkView* view = GetComponent<NetworkView>();
    return view && view->IsMine();
}

void MortarOnlineProjectile::RemoveForAll() {
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    NetworkViews* views = manager ? manager->Views() : nullptr;
    // With no manager, no views or a refused network destroy, the object is still removed here, so
    // the shell does not linger.
    if (!views || !views->Destroy(gameObject())) Destroy(gameObject());
}

void MortarOnlineProjectile::OnEnable() {
    if (!ShootSounds.empty()) {
        Random& random = Random::Shared();
        const auto& clip = ShootSounds[static_cast<size_t>(random.Range(0, static_cast<int>(ShootSounds.size())))];
        SoundsManager::Play(clip, transform()->position(), 1.0f + random.Range(-0.1f, 0.1f));
    }
}

// Whose shell this is is known only once the view has its id, after the object was made.
void MortarOnlineProjectile::Start() {
    NetworkView* view = GetComponent<NetworkView>();
    if (view && !view->IsMine()) {
        // Another player's shell: it follows the owner's stream and bursts, harmless, when the
        // owner removes it.
        if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetIsKinematic(true);
        // The callback is stored in the view, so it holds a Ref and checks it instead of trusting
        // a raw this.
        const Ref<MortarOnlineProjectile> self(this);
        view->OnNetworkDestroy = [self] {
            if (MortarOnlineProjectile* shell = self.get(); shell && !shell->exploded_) {
                shell->exploded_ = true;
                MortarProjectile::Blast(*shell->gameObject(), shell->ExplosionSpeed, shell->ExplosionSound, false);
            }
        };
        return;
    }
    Invoke([this] { RemoveForAll(); }, kLifetime);
}

void MortarOnlineProjectile::OnCollisionEnter(const Collision&) {
    // Contacts on other players' copies, or on one without a view, start no fuse.
    if (exploded_ || !IsMine()) return;
    exploded_ = true;  // a second contact during the fuse starts nothing
    if (const auto* fuse = GetComponent<MortarProjectileDelay>()) Delay = fuse->Delay;
    Invoke(
        [this] {
            MortarProjectile::Blast(*gameObject(), ExplosionSpeed, ExplosionSound, true);
            RemoveForAll();
        },
        Delay);
}
