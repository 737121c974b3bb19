#pragma once

#include <string>
#include <string_view>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class InputField;
class ScrollRect;
class Text;
struct ChatMessageArgs;

// The chat window of the game: collects the whole game's conversation, shown or not.
class OnlinePlayInGameChat final : public Behaviour {
public:
    Ref<::InputField> InputField;
    Ref<Text> Messages;
    Ref<::ScrollRect> ScrollRect;
    Ref<GameObject> Window;  // what Toggle shows and hides

    void OnSendClicked();
    void Toggle();
    void Clear();
    void OnMessageArrived(const ChatMessageArgs& message);

    // The text without any "<...>" tag (one line each; a lone "<" stays).
    static std::string StripTags(std::string_view text);

    void Awake() override;
    void OnDestroy() override;

private:
    Subscription arrivedSub_;
};
