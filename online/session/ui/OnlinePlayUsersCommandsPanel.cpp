/*
 * Builds the command buttons for one chosen player and removes them when the panel is disabled.
 * Init sets the caption and, for the master only, adds a kick button that closes that player's
 * connection.
 */
#include "online/session/ui/OnlinePlayUsersCommandsPanel.h"

#include "app/services/AnalyticsService.h"
#include "app/services/Localization.h"
#include "app/services/TransformUtil.h"
#include "engine/net/RealtimeClient.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/ui/CommandButtons.h"

void OnlinePlayUsersCommandsPanel::Init(const NetPlayer& player, const std::string& caption, bool localIsMaster) {
    if (Text* t = Caption.get()) {
        t->SetSupportRichText(false);
        t->SetText(caption);
    }
    if (!localIsMaster) return;
    Ref<OnlinePlayUsersCommandsPanel> self(this);
    // The action runs at some later click, so it keeps the number and a Ref instead of the
    // caller's player reference and a bare pointer, and looks up the manager only then.
    const int actor = player.ActorNumber;
    CommandButtons::Add(CommandTemplate.get(), Content.get(), Localization::Translate("OnlinePlay.Kick").value_or(""), [self, actor] {
        OnlinePlayManager* manager = OnlinePlayManager::Instance();
        if (manager && manager->Client()) manager->Client()->CloseConnection(actor);
        // Hiding the panel also runs OnDisable, which clears the buttons.
        if (OnlinePlayUsersCommandsPanel* panel = self.get()) panel->gameObject()->SetActive(false);
        AnalyticsService::LogEvent("kick player (in game)");
    });
}

// Each opening builds its buttons anew.
void OnlinePlayUsersCommandsPanel::OnDisable() { TransformUtil::DestroyChildren(Content.get()); }
