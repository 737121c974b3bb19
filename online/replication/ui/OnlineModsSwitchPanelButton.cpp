/*
 * Binds the click once at start; PanelName is read at click time, so later changes to it count.
 */
#include "online/replication/ui/OnlineModsSwitchPanelButton.h"

#include "engine/ui/Button.h"
#include "online/session/OnlinePlayNavigation.h"

void OnlineModsSwitchPanelButton::Start() {
    auto* button = GetComponent<Button>();
    if (button == nullptr) return;
    button->onClick.AddListener(this, [this] { OnlinePlayNavigation::ActivatePanel(PanelName); });
}
