#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Text;

// The mode choice: the two mode buttons and the message, as the remote settings say.
class OnlineModeChoose final : public Behaviour {
public:
    Ref<GameObject> BuildBattle;
    Ref<GameObject> OnlinePlay;
    Ref<Text> Message;

    void OnEnable() override;
};
