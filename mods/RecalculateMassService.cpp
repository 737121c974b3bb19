/*
 * Spreads mass upkeep over time: Roots enter through AddRoot, Update hands one at a time to
 * NormalizeMass, and RecalculateMassForAll does the whole list at once. The list holds references
 * that can go empty, so each use tests them.
 */
#include "mods/RecalculateMassService.h"

#include <algorithm>

#include "core/Root.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace {
Ref<RecalculateMassService>& InstanceRef() {
    static Ref<RecalculateMassService> instance;
    return instance;
}
}  // namespace

RecalculateMassService* RecalculateMassService::Instance() { return InstanceRef().get(); }

void RecalculateMassService::Awake() {
    InstanceRef() = this;
    Active = PlayerPrefs::GetInt(kActivePref, 1) == 1;
}

void RecalculateMassService::OnDestroy() {
    // A later Awake may have put another service in the slot; that one stays.
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

void RecalculateMassService::AddRoot(Root* root) { roots_.emplace_back(root); }

void RecalculateMassService::RemoveRoot(Root* root) {
    std::erase_if(roots_, [root](const Ref<Root>& r) { return r.get() == root || !r; });
}

void RecalculateMassService::RecalculateMassForAll() {
    for (const auto& r : roots_)
        if (Root* root = r.get()) root->RecalculateMass();
}

void RecalculateMassService::Update() {
    std::erase_if(roots_, [](const Ref<Root>& r) { return !r; });
    if (!Active || roots_.empty()) return;
    const float now = Time::time();
    // With Interval 0.1 and ten Roots, each one's turn comes about once a second on average.
    if (now - LastNormalizeTime <= Interval) return;
    LastNormalizeTime = now;
    const int pick = random_.Range(0, static_cast<int>(roots_.size()));
    if (Root* root = roots_[static_cast<size_t>(pick)].get()) root->NormalizeMass();
}
