#pragma once

#include <functional>
#include <string>

#include "core/Subscription.h"

class InputField;
class Object;
class ScrollRect;
class Text;
struct ChatMessageArgs;

// What the chat windows share: hearing a line, sending the entry and appending a line.
namespace ChatLine {
// Hears each "OnlinePlayMessageReceived" line while the token lives and `owner` does.
[[nodiscard]] Subscription OnArrived(const Object* owner, std::function<void(const ChatMessageArgs&)> arrived);
// Takes and clears the entry; a non-empty text goes out as "OnlinePlayMessageSend" under the stored
// nickname ("undefined" when none), read now.
void Send(InputField* entry);
// Appends the window line and sends the view toward the newest line.
void Append(Text* messages, ScrollRect* scroll, const std::string& nickname, const std::string& message);
}  // namespace ChatLine
