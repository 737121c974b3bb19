#pragma once

#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;

// One command button of the players list or the debug panel.
class OnlinePlayUsersCommandsItem final : public Behaviour {
public:
    Ref<::Text> Text;
    std::function<void()> Action;  // may be empty

    void OnButtonClick();
    void Awake() override;
};
