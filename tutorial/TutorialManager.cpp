#include "tutorial/TutorialManager.h"

#include "core/Root.h"
#include "core/components/DriverSeat.h"
#include "core/connections/Connection.h"
#include "engine/scene/GameObject.h"

bool TutorialManager::ActivateTutorial = false;

namespace {
Ref<TutorialManager>& InstanceRef() {
    static Ref<TutorialManager> instance;
    return instance;
}
}  // namespace

TutorialManager* TutorialManager::Instance() { return InstanceRef().get(); }
void TutorialManager::Awake() { InstanceRef() = this; }
void TutorialManager::OnDestroy() {
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

void TutorialManager::OnPutBlockToRoot(Root& root, const Point& cell) {
    for (size_t i = 0; i < Objects.size(); ++i) {
        if (Objects[i].get() != root.gameObject()) continue;
        FirstCells.try_emplace(static_cast<int>(i), cell);
        return;
    }
}

void TutorialManager::AddConnection(Connection* c) { Connections.emplace_back(c); }
void TutorialManager::AddEngine(GameObject* engine) { Engines.emplace_back(engine); }
void TutorialManager::AddDriverSeat(DriverSeat& seat) { DriverSeats.emplace_back(&seat); }
