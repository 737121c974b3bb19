/*
 * Draws one player's entry and opens the command panel for it. The list fills the fields first;
 * RenderText and the click handler only read them.
 */
#include "online/session/ui/OnlinePlayUsersPanelItem.h"

#include "app/services/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "online/session/ui/OnlinePlayInGameChat.h"
#include "online/session/ui/OnlinePlayUsersCommandsPanel.h"

void OnlinePlayUsersPanelItem::Awake() {
    if (auto* button = GetComponent<Button>()) {
        button->onClick.AddListener(this, [this] { OnButtonClick(); });
    }
}

void OnlinePlayUsersPanelItem::RenderText() {
    ::Text* label = Text.get();
    if (label == nullptr) return;
    // The label styles the admin mark and the own entry; a nickname's own tags go.
    std::string text = OnlinePlayInGameChat::StripTags(Nickname);
    // A master named Ann sees her own entry in bold, with the translated admin word in red
    // brackets after the name. Without a translation the mark is left out.
    if (const auto admin = Localization::Translate("OnlinePlay.Admin"); IsAdmin && admin)
        text += " <color=red>(" + *admin + ")</color>";
    if (IsMine) text = "<b>" + text + "</b>";
    label->SetSupportRichText(true);
    label->SetText(text);
}

void OnlinePlayUsersPanelItem::OnButtonClick() {
    // There are no commands for oneself, and for anyone but the master Init would add no button.
    if (IsMine || !LocalIsMaster) return;
    OnlinePlayUsersCommandsPanel* panel = CommandsPanel.get();
    if (panel == nullptr) return;
    panel->gameObject()->SetActive(true);
    // Needed at each opening, since closing the panel destroyed its buttons.
    panel->Init(Player, Nickname, LocalIsMaster);
}
