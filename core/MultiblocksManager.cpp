/*
 * Keeps the GUID lookup of placed items in step with bus events and answers queries against it.
 * Awake publishes the object as the current instance and subscribes two handlers that insert into
 * and erase from one map; the lookups only read that map. A text query is parsed first and then
 * goes through the Guid overload, so both kinds of query meet the same keys.
 */
#include "core/MultiblocksManager.h"

#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/events/MultiBlockEventArgs.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "engine/platform/Debug.h"

namespace {
Ref<MultiblocksManager>& InstanceRef() {
    static Ref<MultiblocksManager> instance;
    return instance;
}
}  // namespace

MultiblocksManager* MultiblocksManager::Instance() { return InstanceRef().get(); }

void MultiblocksManager::Awake() {
    InstanceRef() = this;  // a second registry takes over
    registerSub_ = EventBus::AddListener(
        "RegisterMultiblock",
        [this](const EventArgs& e) {
            const auto* args = e.As<MultiBlockRefEventArgs>();
            if (!args || !args->MultiBlock) return;
            items_[args->MultiBlock->GUID.ToGuid()] = args->MultiBlock;  // a namesake is replaced
        },
        this);
    unregisterSub_ = EventBus::AddListener(
        "UnregisterMultiblock",
        [this](const EventArgs& e) {
            const auto* args = e.As<MultiBlockEventArgs>();
            if (!args) return;
            // Text that does not parse erases nothing, and neither does a GUID that is not in the
            // map.
            if (const auto g = Guid::Parse(args->MultiblockGuid)) items_.erase(*g);
        },
        this);
}

void MultiblocksManager::OnDestroy() {
    registerSub_.Reset();
    unregisterSub_.Reset();
    // An older registry destroyed after a newer one took over must not clear the newer one's
    // pointer.
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

MultiBlock* MultiblocksManager::GetMultiBlock(std::string_view guidText) const {
    const auto g = Guid::Parse(guidText);
    if (!g) {
        // Texts come from peers, saves and scripts: a bad one is a miss, never a crash.
        Debug::LogWarning("MultiblocksManager: not a GUID: '" + std::string(guidText) + "'");
        return nullptr;
    }
    return GetMultiBlock(*g);
}

MultiBlock* MultiblocksManager::GetMultiBlock(const Guid& guid) const {
    const auto it = items_.find(guid);
    return it == items_.end() ? nullptr : it->second.get();
}
