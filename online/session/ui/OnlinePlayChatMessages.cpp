/*
 * Ties the room panel's widgets to the shared chat functions. The subscription lasts from OnEnable
 * to OnDisable, so lines that arrive while the panel is disabled are not added to it.
 */
#include "online/session/ui/OnlinePlayChatMessages.h"

#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/ui/ChatLine.h"

void OnlinePlayChatMessages::OnEnable() {
    // Emptied before subscribing, so clearing cannot wipe a line that has just arrived.
    Clear();
    arrivedSub_ = ChatLine::OnArrived(this, [this](const ChatMessageArgs& m) { OnMessageArrived(m); });
}

void OnlinePlayChatMessages::OnDisable() { arrivedSub_.Reset(); }

void OnlinePlayChatMessages::OnSendClicked() { ChatLine::Send(InputField.get()); }

void OnlinePlayChatMessages::Clear() {
    if (Text* t = Messages.get()) t->SetText("");
}

// Tags come through as styling here, as the room panel always showed them.
void OnlinePlayChatMessages::OnMessageArrived(const ChatMessageArgs& message) {
    ChatLine::Append(Messages.get(), ScrollRect.get(), message.Nickname, message.Message);
}
