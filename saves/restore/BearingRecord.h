#pragma once

#include "engine/scene/Ref.h"
#include "core/records/BearingSave.h"

class Block;

// A restored bearing's carrying Block and its record (for the bearing joints of the joint step).
struct BearingRecord {
    Ref<::Block> Block;
    BearingSave Save;
};
