#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class InputField;
class ScrollRect;
class Text;
struct ChatMessageArgs;

// The room panel's chat: starts empty at each opening and shows incoming styling as sent.
class OnlinePlayChatMessages final : public Behaviour {
public:
    Ref<::InputField> InputField;
    Ref<Text> Messages;
    Ref<::ScrollRect> ScrollRect;

    void OnSendClicked();
    void Clear();
    void OnMessageArrived(const ChatMessageArgs& message);

    void OnEnable() override;
    void OnDisable() override;

private:
    Subscription arrivedSub_;
};
