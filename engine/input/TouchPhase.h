#pragma once

// A touch begins, then each frame is Moved or Stationary, and ends with Ended or Canceled
// (shown for one frame, then the touch is gone).
enum class TouchPhase {
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};
