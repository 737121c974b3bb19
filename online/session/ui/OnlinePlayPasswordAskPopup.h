#pragma once

#include <string>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class InputField;
class OnlinePlayErrorPopup;
class OnlinePlayListOfRooms;

// Asks for a private room's password and joins with it; the server checks it.
class OnlinePlayPasswordAskPopup final : public Behaviour {
public:
    Ref<InputField> PasswordField;
    // The room's published hash; rooms publish none (the server holds the secret), so it stays empty.
    std::string PassHashCode;
    Ref<OnlinePlayErrorPopup> ErrorPopup;
    Ref<OnlinePlayListOfRooms> ListOfRooms;

    void AskPassword(const std::string& passwordHash);
    void OnJoinClicked();

private:
    // Waits for the server's answer to one join; ends with that answer or with this popup.
    Subscription failedSub_, joinedSub_;
};
