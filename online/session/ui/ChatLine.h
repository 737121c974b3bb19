#pragma once

#include <string>

class InputField;
class ScrollRect;
class Text;

// What the two chat windows share: sending the entry and appending a line.
namespace ChatLine {
// Takes and clears the entry; a non-empty text goes out as "OnlinePlayMessageSend" under the stored
// nickname ("undefined" when none), read now.
void Send(InputField* entry);
// Appends the window line and sends the view toward the newest line.
void Append(Text* messages, ScrollRect* scroll, const std::string& nickname, const std::string& message);
}  // namespace ChatLine
