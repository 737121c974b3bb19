#pragma once

class DeviceRecordRegistry;

namespace detail {

// Rows for the sensor, the hover engine and the two parts of a suspension.
void RegisterDrivingDeviceRecords(DeviceRecordRegistry& registry);

}  // namespace detail
