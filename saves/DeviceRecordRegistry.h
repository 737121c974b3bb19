#pragma once

#include <functional>
#include <unordered_map>

#include "app/services/ItemType.h"

class MultiBlock;
struct MultiblockSave;

// How one device family turns its live state into its save record and back. The family (blocks/)
// registers one row per ItemType it serves; the root serializer and the level restore look rows up by
// the item's kind. A kind without a row saves no device record and restores only its cells, colours
// and connection points. Every function runs on the main thread.
struct DeviceRecordRow {
    // Fills the device member of `record` (and, for push buttons, appends the glow colour after the
    // renderer colours). Lists are copied: the record is written later on a worker thread.
    std::function<void(MultiBlock& item, MultiblockSave& record)> Save;
    // First wave of a restore, right after the item is put into its Root: the device's Init, then the
    // record's state when `unlinked` (nothing fed the item's connection point when it was saved).
    std::function<void(MultiBlock& item, const MultiblockSave& record, bool unlinked)> Restore;
    // Runs after the item's renderers got their saved colours (push buttons take their glow colour
    // here, so it lands on the painted material).
    std::function<void(MultiBlock& item, const MultiblockSave& record)> AfterColors;
    // The record's state into the device (the second wave, after signal links are re-made).
    std::function<void(MultiBlock& item, const MultiblockSave& record)> Apply;
};

class DeviceRecordRegistry {
public:
    static DeviceRecordRegistry& Instance();

    // A later row for the same kind replaces the earlier one.
    void Register(ItemType type, DeviceRecordRow row);
    void Unregister(ItemType type);
    // Valid until the next Register or Unregister.
    const DeviceRecordRow* Find(ItemType type) const;

private:
    DeviceRecordRegistry();  // holds the rows of the device families built so far
    std::unordered_map<ItemType, DeviceRecordRow> rows_;
};
