#pragma once

#include <string>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Text;

// The error popup: shows the text of each "NewErrorMessage" until its button or Escape closes it.
// While the online screens' own error panel listens, the message is theirs (one popup per message).
class ErrorDisplay final : public Behaviour {
public:
    Ref<GameObject> DarkBack;
    Ref<GameObject> MessagePopup;
    Ref<Text> Message;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnErrorMessage(const std::string& text);
    void Close();

private:
    Subscription errorSub_;
};
