#pragma once

#include <string>

#include "engine/net/NetPlayer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Text;
class Transform;

// The commands for one other player; only the master gets any (the kick).
class OnlinePlayUsersCommandsPanel final : public Behaviour {
public:
    Ref<Text> Caption;
    Ref<Transform> Content;
    Ref<GameObject> CommandTemplate;

    void Init(const NetPlayer& player, const std::string& caption, bool localIsMaster);
    void OnDisable() override;
};
