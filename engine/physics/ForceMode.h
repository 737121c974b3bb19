#pragma once

/// How AddForce and friends read their vector: Force (N, over the step), Acceleration (m/s², over the
/// step, mass ignored), Impulse (N·s, at once), VelocityChange (m/s, at once, mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
