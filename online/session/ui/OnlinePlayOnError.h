#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Text;

// Shows disconnections, kicks and error messages while the online screens are up.
class OnlinePlayOnError final : public Behaviour {
public:
    Ref<GameObject> ErrorPanel;
    Ref<Text> Caption;
    Ref<Text> Message;

    void OnEnable() override;
    void OnDisable() override;

private:
    Subscription disconnectedSub_, leftSub_, errorSub_;
};
