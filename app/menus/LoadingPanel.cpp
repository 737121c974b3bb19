/*
 * Ties the error listener to visibility: enabling adds it, disabling drops it, and an error
 * deactivates the panel.
 */
#include "app/menus/LoadingPanel.h"

#include "core/EventBus.h"
#include "engine/scene/GameObject.h"

void LoadingPanel::OnEnable() {
    errorSub_ = EventBus::AddListener("NewErrorMessage", [this](const EventArgs&) { OnErrorMessage(); }, this);
}

void LoadingPanel::OnDisable() { errorSub_.Reset(); }

void LoadingPanel::OnErrorMessage() { gameObject()->SetActive(false); }
