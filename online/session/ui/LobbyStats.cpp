/*
 * Runs one coroutine while enabled, which rewrites the text from the client's figures and then
 * waits. Disabling stops it before emptying the text, so no later pass fills it again.
 */
#include "online/session/ui/LobbyStats.h"

#include <string>

#include "engine/net/RealtimeClient.h"
#include "engine/scene/Waits.h"
#include "engine/ui/Text.h"
#include "online/session/OnlinePlayManager.h"

void LobbyStats::OnEnable() { routine_ = StartCoroutine(Refresh()); }

void LobbyStats::OnDisable() {
    StopCoroutine(routine_);
    if (Text* t = Stats.get()) t->SetText("");
}

Routine LobbyStats::Refresh() {
    for (;;) {
        // Looked up anew on each pass, since either may appear or go away during the wait; without
        // a client the default figures and an empty region are shown.
        const OnlinePlayManager* manager = OnlinePlayManager::Instance();
        const RealtimeClient* client = manager ? manager->Client() : nullptr;
        const LobbyStatistics stats = client ? client->Statistics() : LobbyStatistics{};
        if (Text* t = Stats.get())
            t->SetText("Players: " + std::to_string(stats.PlayersOnline) + "\nRooms: " + std::to_string(stats.Rooms) +
                       "\nPlayers not in rooms: " + std::to_string(stats.PlayersNotInRooms) +
                       "\nRegion: " + (client ? client->CloudRegion() : std::string()));
        co_await WaitForSeconds{5.0f};
    }
}
