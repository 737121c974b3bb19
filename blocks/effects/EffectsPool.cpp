/*
 * Reuses finished effects, kept in one list per template path. Create hands out the longest-pooled
 * live instance, or makes a new one when there is none; Delete finds the list through the effect's
 * TemplatePath and puts the effect back inactive. Create takes an effect off its list, so while in
 * use only that tag connects it to the pool.
 */
#include "blocks/effects/EffectsPool.h"

#include <algorithm>

#include "core/TemplatePath.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

Ref<EffectsPool> EffectsPool::Instance;

void EffectsPool::Start() { Instance = this; }

void EffectsPool::OnDestroy() {
    // Clears the handle only if it still points here, so destroying an older pool leaves a newer
    // one registered.
    if (Instance.get() == this) Instance = nullptr;
}

GameObject* EffectsPool::Create(std::string_view path, const Vector3& position, const Quaternion& rotation) {
    // Indexing creates the list on the first request for a path; Delete accepts only paths that
    // have one.
    auto& list = pools_[std::string(path)];
    // Instances destroyed with their scene leave dead handles behind.
    std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });
    if (list.empty()) return Instantiate(path, nullptr, position, rotation);
    GameObject* effect = list.front().get();
    list.erase(list.begin());
    effect->transform()->SetPositionAndRotation(position, rotation);
    effect->SetActive(true);
    return effect;
}

void EffectsPool::Delete(GameObject& effect) {
    const TemplatePath* tag = effect.GetComponent<TemplatePath>();
    auto it = tag ? pools_.find(tag->Path) : pools_.end();
    if (it == pools_.end()) {
        Debug::LogError("EffectsPool: \"" + effect.name() + "\" has " +
                        (tag ? "the unknown path \"" + tag->Path + "\"" : std::string("no template path")) +
                        "; destroyed");
        Destroy(&effect);
        return;
    }
    auto& list = it->second;
    // Given back twice (a second timer, a caller's own Delete): it is pooled once.
    if (std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.get() == &effect; })) return;
    if (static_cast<int>(list.size()) > Max) {
        Destroy(&effect);
        return;
    }
    list.emplace_back(&effect);
    effect.SetActive(false);
}

size_t EffectsPool::PooledCount(std::string_view path) const {
    auto it = pools_.find(std::string(path));
    if (it == pools_.end()) return 0;
    // Dead handles are not counted, since they stay listed until the next Create for that path.
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(), [](const Ref<GameObject>& r) { return bool(r); }));
}
