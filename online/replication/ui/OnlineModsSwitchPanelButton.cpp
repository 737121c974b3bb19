#include "online/replication/ui/OnlineModsSwitchPanelButton.h"

#include "engine/ui/Button.h"
#include "online/session/OnlinePlayNavigation.h"

void OnlineModsSwitchPanelButton::Start() {
    auto* button = GetComponent<Button>();
    if (button == nullptr) return;
    Ref<OnlineModsSwitchPanelButton> self(this);
    button->onClick.AddListener(this, [self] {
        if (OnlineModsSwitchPanelButton* b = self.get()) OnlinePlayNavigation::ActivatePanel(b->PanelName);
    });
}
