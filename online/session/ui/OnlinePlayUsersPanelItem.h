#pragma once

#include <string>

#include "engine/net/NetPlayer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class OnlinePlayUsersCommandsPanel;
class Text;

// One player of the in-game players list.
class OnlinePlayUsersPanelItem final : public Behaviour {
public:
    NetPlayer Player;
    Ref<::Text> Text;
    bool IsMine = false;
    bool IsAdmin = false;
    std::string Nickname;
    Ref<OnlinePlayUsersCommandsPanel> CommandsPanel;
    bool LocalIsMaster = false;  // taken with the snapshot

    void RenderText();
    void OnButtonClick();
    void Awake() override;
};
