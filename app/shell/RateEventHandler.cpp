/*
 * Runs the rate prompt from the "ShowRatePopup" event to the player's answer. ShowPopup records
 * that it was shown and opens the popup with its backdrop; Rate and NeverAskAgain store an answer
 * and use Close to hide both.
 */
#include "app/shell/RateEventHandler.h"

#include "app/services/AnalyticsService.h"
#include "app/services/GameConstants.h"
#include "app/services/RatePromptPrefs.h"
#include "app/shell/PopupKeys.h"
#include "core/EventBus.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"

void RateEventHandler::Start() {
    showSub_ = EventBus::AddListener("ShowRatePopup", [this](const EventArgs&) { ShowPopup(); }, this);
}

// The listener captures this, so it must not outlive the component.
void RateEventHandler::OnDestroy() { showSub_.Reset(); }

void RateEventHandler::Update() {
    if (PopupKeys::EscapePressedOn(RatePopup.get())) Close();
}

void RateEventHandler::ShowPopup() {
    // Recorded on every showing, whichever way the popup is closed later.
    RatePromptPrefs::MarkShown();
    if (GameObject* back = DarkBack.get()) back->SetActive(true);
    if (GameObject* popup = RatePopup.get()) popup->SetActive(true);
    AnalyticsService::LogEvent("show rate popup");
}

// Also the plain way out for the later button and Escape, so no answer may be stored here.
void RateEventHandler::Close() {
    if (GameObject* back = DarkBack.get()) back->SetActive(false);
    if (GameObject* popup = RatePopup.get()) popup->SetActive(false);
}

void RateEventHandler::Rate() {
    Close();
    // Stored on the click itself, before the store page opens; whether a rating follows is not
    // known here.
    RatePromptPrefs::SetRated(true);
    AnalyticsService::LogEvent("rate popup rate clicked new");
    // Other platforms open no page and just log their name.
    if (Application::platform() == "Android") {
        Application::OpenURL(GameConstants::StorePageUrl());
        return;
    }
    Debug::Log("runtime platform: " + Application::platform());
}

void RateEventHandler::NeverAskAgain() {
    RatePromptPrefs::SetNeverAskAgain(true);
    Close();
    AnalyticsService::LogEvent("never show rate popup");
}
