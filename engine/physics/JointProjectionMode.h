#pragma once

/// The numbers are stored in saves and network records.
enum class JointProjectionMode { None = 0, PositionAndRotation = 1, PositionOnly = 2 };
