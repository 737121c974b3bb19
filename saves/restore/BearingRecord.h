#pragma once

#include "core/records/BearingSave.h"
#include "engine/scene/Ref.h"

class Block;

// A restored bearing's carrying Block and its record (for the bearing joints of the joint step).
struct BearingRecord {
    Ref<::Block> Block;
    BearingSave Save;
};
