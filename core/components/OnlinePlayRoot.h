#pragma once

#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Root;

// The networked record of a Root in online play (none offline).
class OnlinePlayRoot final : public Behaviour {
public:
    int32_t Id = 0;
    int32_t GroupId = 0;
    int32_t ReceivedHash = 0;  // 0 = none received
    bool ToDelete = false;     // a check found it extra once
    Ref<::Root> Root;

    // Makes the local actor the owner of its group.
    void SetMine();

    // The Root's group is owned by the local player; false when no group is found.
    bool IsMine() const;
};
