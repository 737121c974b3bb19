/*
 * Shows recent chat messages as one text and drops them by age and by line count. Arrivals are
 * stripped of tags, stored with their time and drawn by Rebuild; Update expires the oldest.
 * Messages and MessagesAddedTime must grow and shrink together.
 */
#include "online/session/ui/OnlinePlayOverlayChat.h"

#include <algorithm>

#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/ui/ChatLine.h"
#include "online/session/ui/OnlinePlayInGameChat.h"

namespace {
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}
}  // namespace

void OnlinePlayOverlayChat::Awake() {
    arrivedSub_ = ChatLine::OnArrived(this, [this](const ChatMessageArgs& m) { OnMessageArrived(m); });
}

void OnlinePlayOverlayChat::OnDestroy() { arrivedSub_.Reset(); }

void OnlinePlayOverlayChat::OnMessageArrived(const ChatMessageArgs& message) {
    // Tags are stripped before the colour is added, so only this markup remains.
    Messages.push_back("<color=blue>" + OnlinePlayInGameChat::StripTags(message.Nickname) +
                       "</color>: " + OnlinePlayInGameChat::StripTags(message.Message));
    MessagesAddedTime.push_back(Time::time());
    Rebuild();
}

void OnlinePlayOverlayChat::Rebuild() {
    std::string text = Join(Messages);
    // Every line of a message counts, so a long one can push out several older ones, or itself.
    while (!Messages.empty() && int(std::count(text.begin(), text.end(), '\n')) + 1 > MaxLines) {
        Messages.erase(Messages.begin());
        MessagesAddedTime.erase(MessagesAddedTime.begin());
        text = Join(Messages);
    }
    if (Text* t = MessagesText.get()) t->SetText(text);
}

void OnlinePlayOverlayChat::Update() {
    // One message leaves per frame at most.
    if (!MessagesAddedTime.empty() && Time::time() - MessagesAddedTime.front() > MessageStayTime) {
        Messages.erase(Messages.begin());
        MessagesAddedTime.erase(MessagesAddedTime.begin());
        Rebuild();
    }
}
