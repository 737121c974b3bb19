/*
 * Maps each actor number to the controller that drives that actor's car and copies received button
 * states into it. The listener lives from Awake to OnDestroy. Buttons keep their last received
 * state until the next event, while the controller's own Update does the driving.
 */
#include "online/replication/OnlinePlayCarControllersManager.h"

#include <string>

#include "core/EventBus.h"
#include "core/events/CarInputEventArgs.h"
#include "engine/scene/GameObject.h"
#include "online/replication/OnlinePlayCarController.h"

Ref<OnlinePlayCarControllersManager> OnlinePlayCarControllersManager::Instance;

void OnlinePlayCarControllersManager::Awake() {
    Instance = this;
    sub_ = EventBus::AddListener(
        "CarControllerUpdateReceived",
        [this](const EventArgs& e) {
            const auto* input = e.As<CarInputEventArgs>();
            OnlinePlayCarController* car = input ? GetController(input->ActorNumber) : nullptr;
            // Input for an actor without a controller is dropped; AddController has to come first.
            if (!car) return;
            car->UpPressed = input->Up;
            car->DownPressed = input->Down;
            car->LeftPressed = input->Left;
            car->RightPressed = input->Right;
        },
        this);
}

void OnlinePlayCarControllersManager::OnDestroy() {
    sub_.Reset();
    controllers_.clear();
    // Cleared only while it still points here, so a manager that has since taken over stays
    // registered.
    if (Instance.get() == this) Instance = nullptr;
}

OnlinePlayCarController* OnlinePlayCarControllersManager::AddController(int32_t actor) {
    // Two controllers on one seat would fight over its engines.
    RemoveController(actor);
    GameObject* holder = GameObject::Create("OnlinePlayCarController " + std::to_string(actor));
    OnlinePlayCarController* car = holder->AddComponent<OnlinePlayCarController>();
    controllers_[actor] = car;
    return car;
}

void OnlinePlayCarControllersManager::RemoveController(int32_t actor) {
    const auto it = controllers_.find(actor);
    if (it == controllers_.end()) return;
    OnlinePlayCarController* car = it->second.get();
    // Erased before the null check, so an entry whose controller is already gone is cleaned up
    // too.
    controllers_.erase(it);
    if (!car) return;
    car->OnExit();
    car->SetEnabled(false);  // no more driving in the frame it has left
    Destroy(car->gameObject());
}

OnlinePlayCarController* OnlinePlayCarControllersManager::GetController(int32_t actor) const {
    const auto it = controllers_.find(actor);
    return it == controllers_.end() ? nullptr : it->second.get();
}
