/*
 * Turns a typed password into a secret, hands it to the room list's Join and reports a wrong
 * password. AskPassword empties the field and shows the popup; OnJoinClicked subscribes to both
 * outcomes, joins and hides it. The first outcome ends both subscriptions.
 */
#include "online/session/ui/OnlinePlayPasswordAskPopup.h"

#include "core/EventBus.h"
#include "engine/net/RoomError.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "online/session/JoinRoomFailedArgs.h"
#include "online/session/RoomProperties.h"
#include "online/session/ui/OnlinePlayErrorPopup.h"
#include "online/session/ui/OnlinePlayListOfRooms.h"

void OnlinePlayPasswordAskPopup::AskPassword(const std::string& passwordHash) {
    PassHashCode = passwordHash;
    if (InputField* field = PasswordField.get()) field->SetText("");
    gameObject()->SetActive(true);
}

void OnlinePlayPasswordAskPopup::OnJoinClicked() {
    const std::string typed = PasswordField ? PasswordField->text() : std::string();
    // The typed text goes to the server in the creator's form; only the server compares.
    const std::string secret = RoomProperties::Secret(typed);
    // Subscribed before Join, so an answer raised during that call is not missed.
    failedSub_ = EventBus::AddListener(
        "OnlinePlayJoinRoomFailed",
        [this](const EventArgs& e) {
            const auto* failed = e.As<JoinRoomFailedArgs>();
            joinedSub_.Reset();
            if (failed && failed->Code == static_cast<int16_t>(RoomError::WrongPassword))
                if (OnlinePlayErrorPopup* popup = ErrorPopup.get()) popup->ShowError("Wrong password");
            // The running handler's own subscription is reset last, after its final use of
            // captured state.
            failedSub_.Reset();
        },
        this);
    joinedSub_ = EventBus::AddListener(
        "OnlinePlayJoinedRoom",
        [this](const EventArgs&) {
            failedSub_.Reset();
            joinedSub_.Reset();
        },
        this);
    if (OnlinePlayListOfRooms* list = ListOfRooms.get()) list->Join(secret);
    // Hiding does not reset the subscriptions, so the answer can still arrive afterwards.
    gameObject()->SetActive(false);
}
