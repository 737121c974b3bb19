#pragma once

#include "engine/scene/Behaviour.h"

// The "more games" button of the store builds; this build has no store page of other games, so it
// does nothing.
class MoreGames final : public Behaviour {
public:
    void OnSkiffClicked() {}
};
