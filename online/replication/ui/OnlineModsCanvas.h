#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;

// Hosts the panels of online play and shows one at a time, switched by "OnlineModsCanvasActivatePanel".
class OnlineModsCanvas final : public Behaviour {
public:
    Ref<GameObject> Front;
    std::vector<Ref<GameObject>> DisableOnEnable;  // hidden while the canvas shows, then shown again
    std::vector<Ref<GameObject>> Panels;

    const std::string& CurrentPanelName() const { return currentName_; }
    GameObject* CurrentPanel() const { return current_.get(); }

    void ActivatePanel(const std::string& name);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unordered_map<std::string, Ref<GameObject>> byName_;
    Ref<GameObject> current_;
    std::string currentName_;
    std::vector<Ref<GameObject>> hidden_;
    Subscription activateSub_, closeSub_, disconnectedSub_;
};
