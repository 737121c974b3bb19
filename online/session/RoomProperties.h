#pragma once

#include <string>
#include <vector>

#include "engine/net/NetValue.h"
#include "online/session/OnlineSessionArgs.h"

// The room's custom properties.
class RoomProperties {
public:
    // The table a new room starts with. The password hash is not among them: it goes to the
    // server as the room secret, which only the server sees.
    static NetMap AtCreation(const CreateRoomEventArgs& record, const std::string& creatorNickname);
    // Every key but "started" (and "ground", set later).
    static std::vector<std::string> ListedKeys();
    // The secret of a room password: the hash of its password form.
    static std::string Secret(const std::string& password);
    // The one update at the start of the game.
    static NetMap AtStart(const std::string& groundGuid);
    // "started" of a room's table; a room without it counts as not started.
    static bool Started(const NetMap& properties);
    static std::string Text(const NetMap& properties, const std::string& key);
};
