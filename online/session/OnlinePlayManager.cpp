#include "online/session/OnlinePlayManager.h"
#include "core/OnlineHooks.h"

#include "engine/scene/Ref.h"

namespace {
Ref<OnlinePlayManager>& InstanceRef() {
    static Ref<OnlinePlayManager> instance;
    return instance;
}
}  // namespace

OnlinePlayManager* OnlinePlayManager::Instance() { return InstanceRef().get(); }
void OnlinePlayManager::Awake() {
    InstanceRef() = this;
    OnlineHooks::LocalActorNumber = [this] { return LocalActorNumber(); };
}

void OnlinePlayManager::OnDestroy() {
    if (InstanceRef().get() != this) return;
    InstanceRef() = nullptr;
    OnlineHooks::LocalActorNumber = nullptr;
}
