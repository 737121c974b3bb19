#pragma once
#include <vector>

#include "engine/net/ReceiverGroup.h"
#include "engine/net/SendMode.h"

// An empty TargetActors sends to Receivers; a non-empty list sends to exactly those actors.
struct RaiseEventOptions {
    ReceiverGroup Receivers = ReceiverGroup::Others;
    std::vector<int> TargetActors;
};
