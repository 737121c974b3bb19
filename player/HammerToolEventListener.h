#pragma once

#include <functional>
#include <vector>

#include "engine/platform/CallbackToken.h"
#include "engine/scene/Behaviour.h"

// On the hammer object: the hit animation's "OnHit" event calls every OnHit action (the hammer tool's
// Strike, added by the build scene).
class HammerToolEventListener final : public Behaviour {
public:
    std::vector<std::function<void()>> OnHit;

    void Hit();
    void Awake() override;

private:
    CallbackToken animatorToken_;
};
