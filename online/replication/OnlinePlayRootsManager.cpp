#include "online/replication/OnlinePlayRootsManager.h"

#include "core/EventBus.h"
#include "core/components/OnlinePlayRoot.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "online/replication/MotionSyncEventArgs.h"
#include "online/replication/OnlinePlayMotionSync.h"
#include "engine/scene/Ref.h"
#include "online/session/OnlineSessionArgs.h"

namespace {
Ref<OnlinePlayRootsManager>& InstanceRef() {
    static Ref<OnlinePlayRootsManager> instance;
    return instance;
}
}  // namespace

OnlinePlayRootsManager* OnlinePlayRootsManager::Instance() { return InstanceRef().get(); }

void OnlinePlayRootsManager::Awake() {
    InstanceRef() = this;
    registerSub_ = EventBus::AddListener(
        "RegisterOnlinePlayRoot",
        [this](const EventArgs& e) {
            const auto* args = e.As<OnlinePlayRootArgs>();
            if (args && args->Root) roots_[args->Root->Id] = args->Root;
        },
        this);
    // A motion entry goes to its Root's component unless that Root is ours.
    motionSub_ = EventBus::AddListener(
        "MotionSyncStateReceived",
        [this](const EventArgs& e) {
            const auto* args = e.As<MotionSyncStateArgs>();
            OnlinePlayRoot* root = args && args->Bytes ? GetRoot(args->RootId) : nullptr;
            if (!root) return;
            OnlinePlayMotionSync* sync = root->GetComponent<OnlinePlayMotionSync>();
            if (!sync) Debug::LogWarning("Could not find target for network state message.");
            else if (!sync->IsOwn()) sync->OnStateReceived(*args->Bytes);
        },
        this);
}

void OnlinePlayRootsManager::OnDestroy() {
    registerSub_.Reset();
    motionSub_.Reset();
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

OnlinePlayRoot* OnlinePlayRootsManager::GetRoot(int32_t id) const {
    const auto it = roots_.find(id);
    return it == roots_.end() ? nullptr : it->second.get();
}
