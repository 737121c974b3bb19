/*
 * Turns "NewErrorMessage" events into a popup over a dark backdrop. Start subscribes,
 * OnErrorMessage fills and shows the popup, and Close hides both parts, from the button or from
 * the key check in Update.
 */
#include "app/shell/ErrorDisplay.h"

#include "app/shell/PopupKeys.h"
#include "core/EventBus.h"
#include "core/events/StringEventArgs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "online/session/ui/OnlinePlayOnError.h"

namespace {

// A panel counts only while active and enabled; a disabled one leaves the message to this popup.
bool OnlineErrorPanelListens() {
    for (OnlinePlayOnError* panel : GameObject::FindObjectsOfType<OnlinePlayOnError>())
        if (panel->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace

void ErrorDisplay::Start() {
    errorSub_ = EventBus::AddListener(
        "NewErrorMessage",
        [this](const EventArgs& e) {
            const auto* args = e.As<StringEventArgs>();
            // A payload of another type still opens the popup, with empty text.
            OnErrorMessage(args ? args->Text : std::string());
        },
        this);
}

// The listener captures this, so the subscription must end with the component.
void ErrorDisplay::OnDestroy() { errorSub_.Reset(); }

void ErrorDisplay::Update() {
    if (PopupKeys::EscapePressedOn(MessagePopup.get())) Close();
}

void ErrorDisplay::OnErrorMessage(const std::string& text) {
    if (OnlineErrorPanelListens()) return;
    if (Text* message = Message.get()) message->SetText(text);
    if (GameObject* back = DarkBack.get()) back->SetActive(true);
    if (GameObject* popup = MessagePopup.get()) popup->SetActive(true);
}

void ErrorDisplay::Close() {
    if (GameObject* back = DarkBack.get()) back->SetActive(false);
    if (GameObject* popup = MessagePopup.get()) popup->SetActive(false);
}
