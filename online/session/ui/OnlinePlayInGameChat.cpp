/*
 * Gathers arriving chat messages into one text and sends what the player typed. Awake clears the
 * text, subscribes and then hides the window; OnDestroy ends the subscription. Both nickname and
 * message pass through StripTags before ChatLine appends them.
 */
#include "online/session/ui/OnlinePlayInGameChat.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/ui/ChatLine.h"

// Copies the text in one pass and skips each stretch from "<" to the next ">" on its line. For
// example, "<b>hi</b> 1<2" becomes "hi 1<2", since no ">" follows the last "<".
std::string OnlinePlayInGameChat::StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // The fewest characters up to a ">" on the same line.
            size_t end = i + 1;
            while (end < text.size() && text[end] != '>' && text[end] != '\n') ++end;
            if (end < text.size() && text[end] == '>') {
                i = end + 1;
                continue;
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

void OnlinePlayInGameChat::Awake() {
    Clear();
    // Listens while hidden too: the window shows the whole game's conversation when opened.
    arrivedSub_ = ChatLine::OnArrived(this, [this](const ChatMessageArgs& m) { OnMessageArrived(m); });
    if (GameObject* w = Window.get()) w->SetActive(false);
}

void OnlinePlayInGameChat::OnDestroy() { arrivedSub_.Reset(); }

void OnlinePlayInGameChat::OnSendClicked() { ChatLine::Send(InputField.get()); }

void OnlinePlayInGameChat::Toggle() {
    if (GameObject* w = Window.get()) w->SetActive(!w->activeSelf());
}

void OnlinePlayInGameChat::Clear() {
    if (Text* t = Messages.get()) t->SetText("");
}

void OnlinePlayInGameChat::OnMessageArrived(const ChatMessageArgs& message) {
    ChatLine::Append(Messages.get(), ScrollRect.get(), StripTags(message.Nickname), StripTags(message.Message));
}
