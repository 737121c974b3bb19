/*
 * Recycles potato bodies instead of instantiating one for each shot. Create takes the oldest
 * pooled body or builds one from the template, and Delete deactivates a body and queues it at the
 * back. Start publishes the pool through the static Instance, which potatoes and guns look up.
 */
#include "blocks/guns/PotatoPool.h"

#include <algorithm>

#include "blocks/guns/Potato.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

Ref<PotatoPool> PotatoPool::Instance;

void PotatoPool::Start() { Instance = this; }

void PotatoPool::OnDestroy() {
    // A pool that started later may have replaced this one; its registration must survive.
    if (Instance.get() == this) Instance = nullptr;
}

Rigidbody* PotatoPool::Create(const Vector3& position, const Quaternion& rotation) {
    // Drops references to bodies destroyed while pooled, so front() below yields a live one.
    std::erase_if(Pool, [](const Ref<Rigidbody>& r) { return !r; });
    Rigidbody* body = nullptr;
    if (Pool.empty()) {
        GameObject* templ = PotatoTemplate.get();
        GameObject* go = templ ? Instantiate(templ, position, rotation) : nullptr;
        body = go ? go->GetComponent<Rigidbody>() : nullptr;
        if (!body) {
            Debug::LogError("PotatoPool: the potato template is missing or has no rigid body");
            if (go) Destroy(go);
            return nullptr;
        }
    } else {
        body = Pool.front().get();
        Pool.erase(Pool.begin());
        // Posed while still inactive, so the potato does not wake at the spot where its last
        // flight ended.
        body->transform()->SetPositionAndRotation(position, rotation);
        body->gameObject()->SetActive(true);
    }
    // Also a potato last fired for a peer: whoever takes it fires for this player.
    if (auto* potato = body->GetComponent<Potato>()) potato->Local = true;
    return body;
}

void PotatoPool::Delete(Rigidbody& potato) {
    if (std::any_of(Pool.begin(), Pool.end(), [&](const Ref<Rigidbody>& r) { return r.get() == &potato; })) return;
    // Checked before adding: with Max 20, a pool of 20 still accepts a 21st body, and the next one
    // is destroyed.
    if (static_cast<int>(Pool.size()) > Max) {
        Destroy(potato.gameObject());
        return;
    }
    Pool.emplace_back(&potato);
    potato.gameObject()->SetActive(false);
}
