/*
 * Handles the flight of a potato from activation to return. Enabling starts a new flight and its
 * timeout; a solid contact, a shown shield bubble or the timeout ends it through ReturnToPool. The
 * returned_ flag ties these paths together, so whichever comes first wins and the later ones do
 * nothing. Impact sound and return happen for any potato, while effects on the struck object are
 * applied for a Local one.
 */
#include "blocks/guns/Potato.h"

#include "blocks/guns/PotatoPool.h"
#include "blocks/guns/detail/WeaponRules.h"
#include "blocks/shield/ShieldEffect.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/events/MultiBlockHitEventArgs.h"
#include "core/world/SoundsManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace {

Routine ReturnLater(Potato& self) {
    co_await WaitForSeconds{self.DeleteAfter};
    self.ReturnToPool();
}

}  // namespace

void Potato::OnEnable() {
    returned_ = false;
    StartCoroutine(ReturnLater(*this));
}

void Potato::ReturnToPool() {
    if (returned_) return;
    // Set before the hand-over, so a contact and the timeout in one flight cannot give the same
    // body back twice.
    returned_ = true;
    Rigidbody* body = GetComponent<Rigidbody>();
    PotatoPool* pool = PotatoPool::Instance.get();
    if (pool && body) pool->Delete(*body);
    else Destroy(gameObject());
}

void Potato::OnCollisionEnter(const Collision& collision) {
    // A second contact in the step that gave it back: the potato is already gone.
    if (returned_) return;
    // Read before ReturnToPool, which deactivates or destroys the object.
    const Vector3 at = transform()->position();
    if (SoundsManager* sounds = SoundsManager::Instance.get()) SoundsManager::Play(sounds->PotatoImpactClip, at, 1.0f);
    ReturnToPool();
    if (!Local) return;
    const Collider* struck = collision.collider();
    if (!struck) return;
    if (MultiBlock* item = MultiBlockProxy::ItemOf(struck->gameObject())) {
        switch (item->ItemType) {
            case ItemType::WoodBlock:
            case ItemType::GlassBlock: {
                MultiBlockHitEventArgs args;
                args.MultiBlock = item;
                args.Announce = true;
                EventBus::DispatchEvent("DeleteMultiblock", args);
                break;
            }
            case ItemType::Switch: detail::ToggleSwitch(*item); break;
            case ItemType::PushButton: detail::PressButton(*item); break;
            default: break;
        }
        // A struck item ends the handling here, whatever its kind; the shield check below is for
        // colliders without an item.
        return;
    }
    if (auto* effect = struck->GetComponent<ShieldEffect>()) {
        const Vector3 point = collision.contactCount() > 0 ? collision.GetContact(0).point : at;
        effect->PlayHit(point, 1.0f);
    }
}

void Potato::OnTriggerEnter(Collider& other) {
    if (returned_) return;
    auto* effect = other.GetComponent<ShieldEffect>();
    // A hidden bubble leaves returned_ false, so the potato flies on through it.
    if (!effect || !effect->shown()) return;
    const Vector3 at = transform()->position();
    if (SoundsManager* sounds = SoundsManager::Instance.get()) SoundsManager::Play(sounds->PotatoImpactClip, at, 1.0f);
    ReturnToPool();
    if (Local) effect->PlayHit(at, 1.0f);
}
