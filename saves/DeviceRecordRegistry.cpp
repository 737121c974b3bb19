/*
 * Keeps the rows in a hash map that the constructor fills on the first call of Instance.
 */
#include "saves/DeviceRecordRegistry.h"

#include "saves/detail/BuiltInDeviceRecords.h"
#include "saves/detail/DrivingDeviceRecords.h"

// The helpers get this object by reference; calling Instance from them would re-enter its
// unfinished static initialisation.
DeviceRecordRegistry::DeviceRecordRegistry() {
    detail::RegisterBuiltInDeviceRecords(*this);
    detail::RegisterDrivingDeviceRecords(*this);
}

DeviceRecordRegistry& DeviceRecordRegistry::Instance() {
    static DeviceRecordRegistry registry;
    return registry;
}

void DeviceRecordRegistry::Register(ItemType type, DeviceRecordRow row) { rows_[type] = std::move(row); }

void DeviceRecordRegistry::Unregister(ItemType type) { rows_.erase(type); }

const DeviceRecordRow* DeviceRecordRegistry::Find(ItemType type) const {
    const auto it = rows_.find(type);
    return it == rows_.end() ? nullptr : &it->second;
}
