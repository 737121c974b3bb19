#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;

// The service's player and room counts, every five seconds while shown.
class LobbyStats final : public Behaviour {
public:
    Ref<Text> Stats;

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Refresh();
    Coroutine routine_;
};
