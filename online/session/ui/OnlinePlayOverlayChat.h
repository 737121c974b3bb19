#pragma once

#include <string>
#include <vector>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;
struct ChatMessageArgs;

// The last chat lines over the game, each for a few seconds.
class OnlinePlayOverlayChat final : public Behaviour {
public:
    Ref<Text> MessagesText;
    std::vector<std::string> Messages;         // oldest first
    std::vector<float> MessagesAddedTime;      // game time of each, same order
    float MessageStayTime = 10.0f;
    int MaxLines = 12;

    void OnMessageArrived(const ChatMessageArgs& message);
    void Rebuild();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Subscription arrivedSub_;
};
