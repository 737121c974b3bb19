/*
 * Forwards panel switches to the bus as an event and ends online play through the manager.
 */
#include "online/session/OnlinePlayNavigation.h"

#include "core/EventBus.h"
#include "online/session/OnlineModsTabEventArgs.h"
#include "online/session/OnlinePlayManager.h"

void OnlinePlayNavigation::ActivatePanel(const std::string& name) {
    OnlineModsTabEventArgs args;
    args.Name = name;
    EventBus::DispatchEvent("OnlineModsCanvasActivatePanel", args);
}

void OnlinePlayNavigation::Disconnect() {
    // Without an instance nothing is online, so the call does nothing.
    if (OnlinePlayManager* manager = OnlinePlayManager::Instance()) manager->Release();
}
