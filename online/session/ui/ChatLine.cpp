#include "online/session/ui/ChatLine.h"

#include <algorithm>

#include "core/EventBus.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/session/OnlineSessionArgs.h"

namespace ChatLine {

constexpr float kLineGap = 5.0f;   // between lines, beyond the font size
constexpr float kPadding = 8.0f;   // the text's inset in its content

Subscription OnArrived(const Object* owner, std::function<void(const ChatMessageArgs&)> arrived) {
    return EventBus::AddListener(
        "OnlinePlayMessageReceived",
        [arrived = std::move(arrived)](const EventArgs& e) {
            if (const auto* m = e.As<ChatMessageArgs>()) arrived(*m);
        },
        owner);
}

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

namespace {

// The content grows to hold every line, never below the view, so the scroll ends at the newest line
// instead of running past the text into empty space.
void FitContent(const Text& messages, ScrollRect& scroll) {
    RectTransform* content = scroll.content.get();
    if (content == nullptr) return;
    const std::string shown = messages.visibleText();
    const auto lines = static_cast<float>(std::count(shown.begin(), shown.end(), '\n') + 1);
    const float needed = lines * (static_cast<float>(messages.fontSize()) + kLineGap) + kPadding;
    const float view = scroll.viewportScreenRect().height;
    Vector2 size = content->sizeDelta;
    size.y = std::max(needed, view);
    content->sizeDelta = size;
}

}  // namespace

void Append(Text* messages, ScrollRect* scroll, const std::string& nickname, const std::string& message) {
    if (messages != nullptr)
        messages->SetText(messages->text() + "<color=orange><b>" + nickname + ": </b></color>" + message + "\n");
    if (messages != nullptr && scroll != nullptr) FitContent(*messages, *scroll);
    if (scroll != nullptr) scroll->velocity = Vector2(0, 1) * 1000.0f;
}

}  // namespace ChatLine
