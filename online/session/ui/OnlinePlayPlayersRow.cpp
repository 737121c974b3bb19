#include "online/session/ui/OnlinePlayPlayersRow.h"

#include "app/services/AnalyticsService.h"
#include "engine/net/RealtimeClient.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "online/session/OnlinePlayManager.h"

// Wired on each live copy; the template stays inactive and never wakes.
void OnlinePlayPlayersRow::Awake() {
    GameObject* kick = KickButton.get();
    Button* button = kick ? kick->GetComponent<Button>() : nullptr;
    if (button == nullptr) return;
    button->onClick.AddListener(this, [this] { OnKickClicked(); });
}

void OnlinePlayPlayersRow::OnKickClicked() {
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    // The server refuses a kick from anyone but the master.
    if (manager && manager->Client()) manager->Client()->CloseConnection(RowPlayer.ActorNumber);
    AnalyticsService::LogEvent("kick clicked (lobby)");
}
