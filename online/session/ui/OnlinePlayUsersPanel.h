#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class OnlinePlayUsersCommandsPanel;
class Transform;

// The room's players during the game, a snapshot taken at each opening.
class OnlinePlayUsersPanel final : public Behaviour {
public:
    Ref<GameObject> ItemTemplate;
    Ref<Transform> Content;
    Ref<OnlinePlayUsersCommandsPanel> CommandsPanel;

    void OnEnable() override;
    void OnDisable() override;
};
