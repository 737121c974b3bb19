#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"

// The loading overlay of the menus: while shown, any "NewErrorMessage" hides it, so the error popup
// is seen and the menu under it is usable again.
class LoadingPanel final : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnErrorMessage();

private:
    Subscription errorSub_;
};
