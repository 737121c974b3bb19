#pragma once

#include <string>
#include <unordered_map>

#include "core/Subscription.h"
#include "engine/net/NetPlayer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Button;
class GameObject;
class OnlinePlayPlayersRow;
class Text;
class Transform;

// The waiting room before the game: host, room settings, players; start for the master, exit.
class OnlinePlayRoomPanel final : public Behaviour {
public:
    Ref<GameObject> PlayerRowTemplate;
    Ref<Transform> Content;
    Ref<Text> HostName, GameName, MaxPlayers, Password;
    Ref<Button> StartButton;
    // By user id; a second entry under one id takes the key (the older row stays on screen).
    std::unordered_map<std::string, Ref<OnlinePlayPlayersRow>> PlayerRows;

    void OnStartGameClicked();
    void OnExitGameClicked();
    void AddPlayerRow(const NetPlayer& player, bool kickVisible);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPlayerEntered(const NetPlayer& player);
    void OnPlayerLeft(const NetPlayer& player);
    Subscription enteredSub_, leftSub_;
};
