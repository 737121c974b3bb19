/*
 * Each enable starts one wait, after which the object goes to the pool, or is destroyed with a
 * warning when no pool exists.
 */
#include "blocks/effects/ReturnToEffectsPoolAfter.h"

#include "blocks/effects/EffectsPool.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace {

Routine ReturnLater(ReturnToEffectsPoolAfter& self, float delay) {
    co_await WaitForSeconds{delay};
    GameObject* go = self.gameObject();
    if (EffectsPool* pool = EffectsPool::Instance.get()) {
        pool->Delete(*go);
    } else {
        Debug::LogWarning("ReturnToEffectsPoolAfter: no effects pool; \"" + go->name() + "\" destroyed");
        Destroy(go);
    }
}

}  // namespace

// Delay is copied here, so a change during the wait counts from the next enable.
void ReturnToEffectsPoolAfter::OnEnable() { StartCoroutine(ReturnLater(*this, Delay)); }
