#pragma once

#include <string>

#include "core/records/BearingSave.h"
#include "core/records/ConnectionSave.h"
#include "core/records/MultiblockSave.h"
#include "engine/scene/Ref.h"

class Bearing;
class Block;
class Connection;
class MultiBlock;

// One restored connection point with what it belongs to: an item with its record, or a bearing with
// its record and carrying Block. Records are copies, so the context outlives nothing it points into.
struct ConnectionRecord {
    ConnectionSave Save;
    Ref<::Connection> Connection;
    Ref<::MultiBlock> MultiBlock;
    const MultiblockSave* MultiblockRecord = nullptr;  // into the save the restore holds
    Ref<::Bearing> Bearing;
    const BearingSave* BearingRecord = nullptr;
    Ref<::Block> Block;

    std::string ToString() const;  // "multiblockA: {0} bearing: {1}"
};
