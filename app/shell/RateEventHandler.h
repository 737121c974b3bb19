#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;

// The rate prompt: shown on "ShowRatePopup"; "rate" and "never" end it for good, closing it any
// other way (its close button, Escape) stores nothing.
class RateEventHandler final : public Behaviour {
public:
    Ref<GameObject> RatePopup;
    Ref<GameObject> DarkBack;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowPopup();
    void Rate();
    void NeverAskAgain();
    void Close();

private:
    Subscription showSub_;
};
