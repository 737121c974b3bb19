#include "online/session/ui/ChatLine.h"

#include "core/EventBus.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/session/OnlineSessionArgs.h"

namespace ChatLine {

void Send(InputField* entry) {
    if (entry == nullptr) return;
    const std::string text = entry->text();
    entry->SetText("");
    if (text.empty()) return;
    ChatMessageArgs args;
    args.Nickname = PlayerPrefs::GetString("nickname", "undefined");
    args.Message = text;
    // Nothing is shown now: the own line comes back with the room's echo.
    EventBus::DispatchEvent("OnlinePlayMessageSend", args);
}

void Append(Text* messages, ScrollRect* scroll, const std::string& nickname, const std::string& message) {
    if (messages != nullptr)
        messages->SetText(messages->text() + "<color=orange><b>" + nickname + ": </b></color>" + message + "\n");
    if (scroll != nullptr) scroll->velocity = Vector2(0, 1) * 1000.0f;
}

}  // namespace ChatLine
