#pragma once

/// Freedom of one joint axis. The numbers are stored in saves and network records.
enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };
