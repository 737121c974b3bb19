/*
 * Applies two interface switches that arrive as events and opens the store page on request. Awake
 * subscribes to both events, each carrying a flag that is passed straight to its target, and
 * OnDestroy ends the subscriptions.
 */
#include "app/ui/GameUI.h"

#include "app/StatsMan.h"
#include "app/services/GameConstants.h"
#include "core/EventBus.h"
#include "core/events/FlagEventArgs.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"

void GameUI::Awake() {
    hideSub_ = EventBus::AddListener(
        "ToggleHideButton",
        [this](const EventArgs& e) {
            const auto* args = e.As<FlagEventArgs>();
            // An event with another payload, or a button that isn't there, is ignored.
            if (GameObject* button = HideUIButton.get(); args && button) button->SetActive(args->Value);
        },
        this);
    debugSub_ = EventBus::AddListener(
        "ShowDebugInfo",
        [this](const EventArgs& e) {
            const auto* args = e.As<FlagEventArgs>();
            // Switches the component through SetEnabled, whereas the button above has its whole
            // object switched.
            if (StatsMan* stats = DebugInfo.get(); args && stats) stats->SetEnabled(args->Value);
        },
        this);
}

void GameUI::OnDestroy() {
    // Both listeners capture this, so neither may outlive the component.
    hideSub_.Reset();
    debugSub_.Reset();
}

void GameUI::OnRateClicked() { Application::OpenURL(GameConstants::StorePageUrl()); }
