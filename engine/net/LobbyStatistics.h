#pragma once

struct LobbyStatistics {
    int PlayersOnline = 0;
    int Rooms = 0;
    int PlayersNotInRooms = 0;
};
