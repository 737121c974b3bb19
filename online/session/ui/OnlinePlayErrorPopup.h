#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;

// A small popup that online screens fill with a text of their own.
class OnlinePlayErrorPopup final : public Behaviour {
public:
    Ref<Text> Message;
    void ShowError(const std::string& text);
};
