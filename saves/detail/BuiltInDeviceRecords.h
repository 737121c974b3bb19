#pragma once

class DeviceRecordRegistry;

namespace detail {

// Rows for the device families whose state the saves know how to read through their public API.
void RegisterBuiltInDeviceRecords(DeviceRecordRegistry& registry);

}  // namespace detail
