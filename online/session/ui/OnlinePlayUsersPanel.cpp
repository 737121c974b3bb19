/*
 * Builds the in-game player list when the panel is enabled and removes it when it is disabled.
 * Each item gets copies of the values it needs, so a player joining or a change of master shows
 * only at the next opening.
 */
#include "online/session/ui/OnlinePlayUsersPanel.h"

#include "app/services/TransformUtil.h"
#include "engine/net/RealtimeClient.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/ui/OnlinePlayUsersPanelItem.h"

void OnlinePlayUsersPanel::OnEnable() {
    const OnlinePlayManager* manager = OnlinePlayManager::Instance();
    const RealtimeClient* client = manager ? manager->Client() : nullptr;
    GameObject* tmpl = ItemTemplate.get();
    if (client == nullptr || tmpl == nullptr || !Content) return;
    const bool master = client->IsMasterClient();
    for (const NetPlayer& player : client->PlayerList()) {
        GameObject* copy = Instantiate(tmpl, Content.get());
        if (copy == nullptr) return;
        copy->SetName("UserItem");
        copy->SetActive(true);
        auto* item = copy->GetComponent<OnlinePlayUsersPanelItem>();
        // A copy without the component is passed over; the remaining players still get their
        // items.
        if (item == nullptr) continue;
        item->Nickname = player.NickName;
        item->IsMine = player.IsLocal;
        // About the listed player, whereas LocalIsMaster is about the one looking: if actor 1 is
        // master, actor 2 sees the mark on actor 1 but has LocalIsMaster false on each item.
        item->IsAdmin = player.ActorNumber == client->MasterClientActor();
        item->Player = player;
        item->CommandsPanel = CommandsPanel;
        item->LocalIsMaster = master;
        // Comes last because it reads the fields assigned above.
        item->RenderText();
    }
}

void OnlinePlayUsersPanel::OnDisable() { TransformUtil::DestroyChildren(Content.get()); }
