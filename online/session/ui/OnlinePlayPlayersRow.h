#pragma once

#include "engine/net/NetPlayer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Text;

// One player of the room panel's list; the master kicks from it.
class OnlinePlayPlayersRow final : public Behaviour {
public:
    Ref<Text> Player;
    Ref<GameObject> KickButton;
    NetPlayer RowPlayer;

    void OnKickClicked();
    void Awake() override;
};
