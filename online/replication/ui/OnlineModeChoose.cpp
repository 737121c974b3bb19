/*
 * Reads the remote settings anew on each enable, so a change shows at the next opening; without
 * settings both buttons hide and the message empties.
 */
#include "online/replication/ui/OnlineModeChoose.h"

#include "app/services/RemoteSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void OnlineModeChoose::OnEnable() {
    const RemoteSettings* settings = RemoteSettings::Instance();
    if (GameObject* b = BuildBattle.get()) b->SetActive(settings && settings->BuildBattle);
    if (GameObject* b = OnlinePlay.get()) b->SetActive(settings && settings->OnlinePlay);
    if (Text* t = Message.get()) t->SetText(settings ? settings->Message : std::string());
}
