#include "online/replication/OnlinePlayRootsManager.h"

#include "engine/scene/Ref.h"

namespace {
Ref<OnlinePlayRootsManager>& InstanceRef() {
    static Ref<OnlinePlayRootsManager> instance;
    return instance;
}
}  // namespace

OnlinePlayRootsManager* OnlinePlayRootsManager::Instance() { return InstanceRef().get(); }
void OnlinePlayRootsManager::Awake() { InstanceRef() = this; }
void OnlinePlayRootsManager::OnDestroy() {
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}
