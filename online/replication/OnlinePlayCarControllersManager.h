#pragma once
#include <cstdint>
#include <map>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class OnlinePlayCarController;

// One car controller per remote driver, fed the buttons of "CarControllerUpdateReceived".
class OnlinePlayCarControllersManager final : public Behaviour {
public:
    static Ref<OnlinePlayCarControllersManager> Instance;

    // A new controller on its own object; an actor's earlier controller is stopped and removed.
    OnlinePlayCarController* AddController(int32_t actor);
    void RemoveController(int32_t actor);
    OnlinePlayCarController* GetController(int32_t actor) const;

    void Awake() override;
    void OnDestroy() override;

private:
    std::map<int32_t, Ref<OnlinePlayCarController>> controllers_;
    Subscription sub_;
};
